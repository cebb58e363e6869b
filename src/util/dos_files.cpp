#include "util/dos_files.h"

#include <algorithm>
#include <vector>

#include "codepage/cp437.h"
#include "util/path_split.h"
#include "util/text.h"

namespace vk::util {

namespace {

constexpr int64_t kMaxCopyBuffer = 65535;

// Floppy drives get a disk reset before they are touched, so that a changed medium is seen.
void ResetIfFloppy(dos::Dos& dos, std::string_view path) {
  if (path.size() >= 2 && path[1] == ':') {
    const uint8_t letter = codepage::UpperCp437(static_cast<uint8_t>(path[0]));
    if (letter == 'A' || letter == 'B') ResetDisks(dos);
  }
}

bool CopyThrough(dos::Dos& dos, int source, int destination, std::vector<uint8_t>& buffer) {
  for (;;) {
    const int64_t got = dos.Read(source, buffer.data(), buffer.size());
    if (got < 0 || dos.LastError() != dos::kOk) return false;
    if (got == 0) return true;
    const int64_t put = dos.Write(destination, buffer.data(), static_cast<std::size_t>(got));
    if (put != got || dos.LastError() != dos::kOk) return false;
  }
}

}  // namespace

void ResetDisks(dos::Dos& dos) {
  dos.ResetDisk();
  dos.ClearError();
}

bool FileExists(dos::Dos& dos, std::string_view path) {
  if (path.empty()) return false;
  ResetIfFloppy(dos, path);
  uint8_t attributes = 0;
  const bool found = dos.GetAttributes(path, attributes);
  const int error = dos.TakeError();
  return found && error == dos::kOk &&
         (attributes & (dos::attr::kDirectory | dos::attr::kVolume)) == 0;
}

// DOS needs the attributes cleared before it deletes a read-only file; Linux needs nothing, so a
// file that cannot be deleted keeps its permissions. The delete removes only the entry the
// listing showed, and also a link or pipe that could not be opened. "File not found" is the one
// failure that means the file is gone: its directory was reached and the name is not in it.
bool EraseFile(dos::Dos& dos, std::string_view path) {
  ResetIfFloppy(dos, path);
  const bool deleted = dos.Delete(path);
  const int error = dos.TakeError();
  return deleted || error == dos::kFileNotFound;
}

bool EraseFile(dos::Dos& dos, std::string_view path, const dos::FindRecord& found) {
  ResetIfFloppy(dos, path);
  const bool deleted = dos.DeleteFound(path, found);
  const int error = dos.TakeError();
  return deleted || error == dos::kFileNotFound;
}

bool CopyFileTo(pc::Pc& pc, std::string_view source, std::string_view destination) {
  dos::Dos& dos = pc.dos();
  ResetDisks(dos);
  const int64_t size = std::min(kMaxCopyBuffer, pc.MaxAvail());
  if (size <= 0) return false;
  std::vector<uint8_t> buffer(static_cast<std::size_t>(size));
  bool copied = false;
  const int in = dos.Open(source, dos::Access::kRead);
  if (in >= 0) {
    const int out = dos.Create(destination);
    if (out >= 0) {
      copied = CopyThrough(dos, in, out, buffer);
      copied = dos.Close(out) && copied;
    }
    dos.Close(in);
  }
  dos.ClearError();
  return copied;
}

bool DirectoryUsable(dos::Dos& dos, std::string_view path) {
  ResetDisks(dos);
  const PathSplit split = SplitPath(path);
  std::string directory = split.directory;
  if (split.extension.empty()) {
    std::string base = split.directory;
    StripChar(base, '\\', kTrimTrailing);
    directory = base + "\\" + split.name;
  }
  if (directory.find("\\\\") != std::string::npos) return false;
  if (!directory.empty() && directory.back() == '\\') directory.pop_back();
  if (directory.empty()) return true;

  char letter = dos.CurrentDrive();
  if (directory.size() >= 2 && directory[1] == ':') {
    letter = static_cast<char>(codepage::UpperCp437(static_cast<uint8_t>(directory[0])));
    // A drive alone stands for its current directory, which exists when the root does.
    if (directory.size() == 2) directory += '\\';
  }
  const char currentDrive = dos.CurrentDrive();
  const std::string savedTarget = dos.CurrentDirectory(letter);
  const std::string savedCurrent = dos.CurrentDirectory(currentDrive);
  const bool exists = dos.ChangeDirectory(directory);
  if (exists) {
    dos.ChangeDirectory(savedTarget);
    dos.ChangeDirectory(savedCurrent);
  }
  dos.ClearError();
  return exists;
}

}  // namespace vk::util
