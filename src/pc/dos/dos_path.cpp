#include "pc/dos/dos_path.h"

#include "codepage/cp437.h"
#include "pc/dos/dos.h"

namespace vk::dos {

namespace {

bool IsSeparator(char c) {
  return c == '\\' || c == '/';
}

// Applies one directory component; false for ".." above the root.
bool Apply(std::string_view part, std::vector<std::string>& dirs) {
  if (part == ".") return true;
  if (part == "..") {
    if (dirs.empty()) return false;
    dirs.pop_back();
    return true;
  }
  dirs.push_back(codepage::UpperCp437(part));
  return true;
}

}  // namespace

int ParseDosPath(std::string_view path, char currentDrive, const CurrentDirectoryOf& currentOf,
                 bool wholeIsDirectory, DosPath& out) {
  out = DosPath{};
  out.drive = currentDrive;
  if (path.empty()) return kPathNotFound;
  if (path.size() >= 2 && path[1] == ':') {
    const auto letter = static_cast<char>(codepage::UpperCp437(static_cast<uint8_t>(path[0])));
    if (letter < 'A' || letter > 'Z') return kInvalidDrive;
    out.drive = letter;
    path.remove_prefix(2);
  }
  const std::vector<std::string>* current = currentOf(out.drive);
  if (current == nullptr) return kInvalidDrive;
  const bool absolute = !path.empty() && IsSeparator(path.front());
  if (absolute) {
    path.remove_prefix(1);
  } else {
    out.dirs = *current;
  }
  std::vector<std::string_view> parts;
  for (std::size_t pos = 0;;) {
    std::size_t end = pos;
    while (end < path.size() && !IsSeparator(path[end])) ++end;
    parts.push_back(path.substr(pos, end - pos));
    if (end >= path.size()) break;
    pos = end + 1;
  }
  const std::size_t directories = wholeIsDirectory ? parts.size() : parts.size() - 1;
  for (std::size_t i = 0; i < directories; ++i) {
    if (parts[i].empty()) {
      if (i + 1 == parts.size()) break;  // a trailing backslash after a directory
      return kPathNotFound;
    }
    if (!Apply(parts[i], out.dirs)) return kPathNotFound;
  }
  if (!wholeIsDirectory) out.last = codepage::UpperCp437(parts.back());
  return kOk;
}

std::string JoinDosPath(char drive, const std::vector<std::string>& dirs) {
  std::string path{drive, ':', '\\'};
  for (std::size_t i = 0; i < dirs.size(); ++i) {
    if (i > 0) path.push_back('\\');
    path += dirs[i];
  }
  return path;
}

}  // namespace vk::dos
