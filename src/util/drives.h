// Drive tests: whether a drive holds a readable medium, and whether a few bytes fit on it.
#pragma once

#include <cstdint>

#include "pc/dos/dos.h"

namespace vk::util {

// True when the drive reports a total size above 0 (a floppy without medium does not).
bool DriveReady(dos::Dos& dos, char letter);

// True when a probe file can be created in the drive's root and at least `bytes` are free.
// The probe is created only if no file of its name exists, and only that probe is deleted.
bool DriveHasRoom(dos::Dos& dos, char letter, int64_t bytes);

}  // namespace vk::util
