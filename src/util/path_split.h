// Splitting a DOS path into its directory, name and extension.
#pragma once

#include <string>
#include <string_view>

namespace vk::util {

struct PathSplit {
  std::string directory;  // up to and including the last "\" or ":"; never cut
  std::string name;       // at most 8 characters
  std::string extension;  // the last "." and what follows, at most 4 characters
};

// "C:\WORK\KUNDE.TXT" gives "C:\WORK\", "KUNDE", ".TXT"; "A:X" gives "A:", "X", "".
PathSplit SplitPath(std::string_view path);

}  // namespace vk::util
