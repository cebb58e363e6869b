#include "util/program_path.h"

#include "util/path_split.h"
#include "util/text.h"

namespace vk::util {

std::string ProgramDirectory(const dos::Dos& dos) {
  return StripPathEnd(SplitPath(dos.ProgramPath()).directory);
}

std::string ProgramBaseName(const dos::Dos& dos) {
  return SplitPath(dos.ProgramPath()).name;
}

}  // namespace vk::util
