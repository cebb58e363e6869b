#include "shell/makers_notice.h"

#include "codepage/cp437.h"
#include "shell/exit_text.h"

namespace vk::shell {

std::array<std::string, 4> MakersNoticeLines() {
  return {"              Nachbildung eines DOS-Dienstprogramms",
          "              für Linux-Terminals"_cp, "              (c) die VESKARO-Autoren",
          "              Lizenz: MIT (siehe LICENSE)"};
}

std::array<std::string, 3> MakersNoticeCentered() {
  return {std::string(kProgramName) + "  " + std::string(kVersionText),
          "Nachbildung eines DOS-Dienstprogramms für Linux-Terminals"_cp,
          "(c) die VESKARO-Autoren, Lizenz: MIT"};
}

std::string NoticeLine() {
  return "Überflüssige Dateien finden und löschen"_cp;
}

}  // namespace vk::shell
