#include "util/path_split.h"

#include "util/text.h"

namespace vk::util {

PathSplit SplitPath(std::string_view path) {
  PathSplit split;
  const std::size_t dirEnd = path.find_last_of("\\:");
  const std::size_t nameStart = dirEnd == std::string_view::npos ? 0 : dirEnd + 1;
  split.directory = std::string(path.substr(0, nameStart));
  const std::string_view rest = path.substr(nameStart);
  const std::size_t dot = rest.rfind('.');
  split.name = Cut(rest.substr(0, dot), 8);
  if (dot != std::string_view::npos) split.extension = Cut(rest.substr(dot), 4);
  return split;
}

}  // namespace vk::util
