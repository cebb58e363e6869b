#include "util/drive_table.h"

#include "util/dos_files.h"

namespace vk::util {

char DriveTable::Letter(int position) const {
  if (position < 1 || position > count) return 0;
  return letters[static_cast<std::size_t>(position - 1)];
}

int DriveTable::PositionOf(char letter) const {
  for (int position = 1; position <= count; ++position) {
    if (Letter(position) == letter) return position;
  }
  return 0;
}

DriveTable BuildDriveTable(dos::Dos& dos) {
  ResetDisks(dos);
  DriveTable table;
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    const char remembered = dos.CurrentDrive();
    dos.SelectDrive(letter);
    const char readBack = dos.CurrentDrive();
    dos.SelectDrive(remembered);
    if (readBack == letter) table.letters[table.count++] = letter;
  }
  dos.ClearError();
  return table;
}

}  // namespace vk::util
