#include "config/setup_file_boxes.h"

#include <string>

#include "codepage/cp437.h"
#include "dialogs/error_box.h"
#include "dialogs/timed_notice.h"
#include "screen/colors.h"

namespace vk::config {

namespace {

constexpr uint16_t kNoticeMs = 1000;

}  // namespace

void SetupFileBoxes::DriveNotReady() {
  dialogs::ErrorBox(kit_, "Laufwerk nicht bereit / enthält keine Daten!"_cp,
                    "Setupdatei kann nicht geladen werden!", "", "", screen::kSchemeError);
}

void SetupFileBoxes::FileNotFound(std::string_view programDir) {
  dialogs::ErrorBox(kit_, "Kann Setupdatei VESKARO.CFG auf",
                    std::string(programDir) + " nicht finden!", "  ", "Ladevorgang abgebrochen!",
                    screen::kSchemeError);
}

void SetupFileBoxes::FileUnreadable(std::string_view /*setupPath*/) {
  dialogs::ErrorBox(kit_, "Setupdatei VESKARO.CFG kann nicht gelesen werden!", "  ",
                    "Ladevorgang abgebrochen!", "", screen::kSchemeError);
}

void SetupFileBoxes::Loaded() {
  dialogs::TimedNotice(kit_, " ", "Setupdatei wurde geladen", " ", "", kNoticeMs, true,
                       screen::kSchemeGrey);
}

void SetupFileBoxes::NoRoom() {
  dialogs::ErrorBox(kit_, "Laufwerk nicht bereit / Diskmedium hat",
                    "keinen Platz für Setupdatei."_cp, "  ",
                    "Setupdatei kann nicht gesichert werden!", screen::kSchemeError);
}

void SetupFileBoxes::WriteFailed(std::string_view /*setupPath*/) {
  dialogs::ErrorBox(kit_, "Setupdatei konnte nicht geschrieben werden!",
                    "Einstellungen bleiben unverändert."_cp, "", "", screen::kSchemeError);
}

void SetupFileBoxes::Saved(std::string_view setupPath) {
  dialogs::TimedNotice(kit_, "Setupdatei gesichert nach:", setupPath, "", "", kNoticeMs, true,
                       screen::kSchemeGrey);
}

}  // namespace vk::config
