#include "util/file_names.h"

#include "codepage/cp437.h"
#include "util/path_split.h"
#include "util/text.h"

namespace vk::util {

namespace {

std::string AlignedParts(const PathSplit& split) {
  return PadStr(split.name, kTrimTrailing, ' ', 8) + PadStr(split.extension, kTrimTrailing, ' ', 4);
}

}  // namespace

std::string FileNamePart(std::string_view path, int layout) {
  const PathSplit split = SplitPath(path);
  if (layout == 1) return AlignedParts(split);
  return split.name + split.extension;
}

std::string AlignedFileName(std::string_view name, int letterCase) {
  std::string aligned = Cut(name, 12);
  if (aligned.size() < 12) {
    if (aligned == "." || aligned == "..") {
      aligned = PadStr(aligned, kTrimTrailing, ' ', 12);
    } else {
      aligned = AlignedParts(SplitPath(aligned));
    }
  }
  if (letterCase == kLowerCase) return codepage::LowerCp437(aligned);
  if (letterCase == kUpperCase) return codepage::UpperCp437(aligned);
  return aligned;
}

bool ValidFileName(std::string_view path) {
  const PathSplit split = SplitPath(path);
  if (split.name.empty() || split.name == " ") return false;
  std::string extension = split.extension;
  StripChar(extension, '.', kTrimLeading);
  const std::string s = split.name + extension;
  static constexpr std::string_view kForbidden = "\"*+,./:;<=>?[\\]|";
  for (char c : s) {
    const auto code = static_cast<uint8_t>(c);
    if ((code >= 1 && code <= 31) || kForbidden.find(c) != std::string_view::npos) return false;
  }
  return true;
}

std::string ForceExtension(std::string& path, std::string_view extension) {
  const std::size_t length = path.size();
  if (length >= 4) {
    // Positions length-4 .. length, 1-based; the rightmost dot there starts the old extension.
    const std::size_t first = length - 4 == 0 ? 0 : length - 5;
    for (std::size_t i = length; i-- > first;) {
      if (path[i] == '.') {
        path.erase(i, 4);
        break;
      }
    }
  }
  path += "." + Cut(extension, 3);
  return path;
}

}  // namespace vk::util
