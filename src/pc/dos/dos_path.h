// DOS paths taken apart: drive, directory components and the last component, with the current
// directory of the drive in front of a relative path and "." and ".." applied.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vk::dos {

struct DosPath {
  char drive = 0;
  std::vector<std::string> dirs;  // from the root, upper case
  std::string last;               // upper case; empty after a trailing backslash
};

// The current directory of a mapped drive as components, or null for a drive that is not.
using CurrentDirectoryOf = std::function<const std::vector<std::string>*(char letter)>;

// Takes a DOS path apart. With `wholeIsDirectory` every component, the last included, is a
// directory (`last` stays empty). Answers a DOS error code: 15 for a drive that is not mapped,
// 3 for an empty path, an empty component inside it or ".." above the root.
int ParseDosPath(std::string_view path, char currentDrive, const CurrentDirectoryOf& currentOf,
                 bool wholeIsDirectory, DosPath& out);

// "C:\DIR\SUB" for a drive and its components ("C:\" for the root).
std::string JoinDosPath(char drive, const std::vector<std::string>& dirs);

}  // namespace vk::dos
