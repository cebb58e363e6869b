#include "shell/exit_text.h"

#include "codepage/cp437.h"

namespace vk::shell {

std::string ExitText() {
  static const std::string kMakersNotice = "  (c) die VESKARO-Autoren - MIT-Lizenz"_cp;
  return std::string(kProgramName) + "  " + std::string(kVersionText) + kMakersNotice;
}

}  // namespace vk::shell
