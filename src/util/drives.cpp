#include "util/drives.h"

#include <string>

#include "codepage/cp437.h"
#include "util/dos_files.h"

namespace vk::util {

namespace {

char UpperLetter(char letter) {
  return static_cast<char>(codepage::UpperCp437(static_cast<uint8_t>(letter)));
}

}  // namespace

bool DriveReady(dos::Dos& dos, char letter) {
  ResetDisks(dos);
  const bool ready = dos.DiskSize(UpperLetter(letter)) > 0;
  dos.ClearError();
  return ready;
}

bool DriveHasRoom(dos::Dos& dos, char letter, int64_t bytes) {
  ResetDisks(dos);
  const char drive = UpperLetter(letter);
  const std::string probe = std::string(1, drive) + ":\\$$$$$$$.$$$";
  const int handle = dos.CreateNew(probe);
  if (handle < 0) {
    dos.ClearError();
    return false;
  }
  dos.Close(handle);
  const int64_t free = dos.DiskFree(drive);
  dos.Delete(probe);
  dos.ClearError();
  return free >= bytes;
}

}  // namespace vk::util
