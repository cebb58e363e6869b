// The drive table: the letters of every drive DOS accepts, in ascending order. Menus, the
// pre-run check and the run name a drive by its position (1..count); "all drives" means the
// positions 3 to count, the hard disks behind the two floppy drives.
#pragma once

#include <array>
#include <cstdint>

#include "pc/dos/dos.h"

namespace vk::util {

struct DriveTable {
  uint8_t count = 0;
  std::array<char, 26> letters{};  // positions 1..count; the rest are 0

  // The letter at a position (1-based), or 0 outside 1..count.
  char Letter(int position) const;
  // The position of a drive letter, or 0 when the table does not hold it.
  int PositionOf(char letter) const;
};
static_assert(sizeof(DriveTable) == 27);

// Asks DOS, for each letter A..Z, whether it accepts the drive as the current drive; the
// current drive is left as it was.
DriveTable BuildDriveTable(dos::Dos& dos);

}  // namespace vk::util
