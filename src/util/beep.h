// A tone on the PC speaker: Beep(800, 0.1) then Beep(1200, 0.1) is the two-tone alert.
#pragma once

#include "toolkit/screen.h"

namespace vk::util {

// Sounds `frequency` Hz for trunc(seconds × 1000) milliseconds.
void Beep(tk::Screen& screen, int frequency, double seconds);

}  // namespace vk::util
