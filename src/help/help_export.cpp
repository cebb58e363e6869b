#include "help/help_export.h"

#include "codepage/cp437.h"
#include "dialogs/error_box.h"
#include "help/prompts.h"
#include "screen/colors.h"
#include "util/text.h"

namespace vk::help {

namespace {

// A handle placed at the end of the target, or -1. Only a target that does not exist is
// created: falling back to creating an existing file would truncate it.
int OpenForAppending(dos::Dos& dos, const std::string& target) {
  int handle = dos.Open(target, dos::Access::kWrite);
  if (handle >= 0) {
    if (dos.Seek(handle, 0, dos::SeekFrom::kEnd) < 0) {
      dos.Close(handle);
      handle = -1;
    }
    dos.ClearError();
    return handle;
  }
  const int error = dos.TakeError();
  if (error != dos::kFileNotFound) return -1;
  handle = dos.CreateNew(target);
  dos.ClearError();
  return handle;
}

bool WriteAll(dos::Dos& dos, int handle, const std::string& bytes) {
  const int64_t put = dos.Write(handle, bytes.data(), bytes.size());
  const bool written = put == static_cast<int64_t>(bytes.size()) && dos.TakeError() == dos::kOk;
  // A closing error is not looked at.
  dos.Close(handle);
  dos.ClearError();
  return written;
}

}  // namespace

std::string InitHelpExport(dos::Dos& dos) {
  const std::string current = util::Cut(dos.CurrentDirectory(dos.CurrentDrive()), kExportTargetMax);
  dos.ClearError();
  return util::Cut(util::StripPathEnd(current) + "\\HANDBUCH.TXT", kExportTargetMax);
}

bool ExportHelpBlock(screen::WindowKit& kit, std::string& exportTarget, std::string_view block,
                     HelpWindow& window) {
  if (!AskFileName(kit, " Hilfetext exportieren ",
                   "Bitte Dateiname oder PRN/LPTx als Ziel angeben!", "Dateiname:", exportTarget,
                   kExportTargetMax)) {
    return false;
  }
  dos::Dos& dos = kit.screen().pc().dos();
  const int handle = OpenForAppending(dos, exportTarget);
  if (handle < 0 || !WriteAll(dos, handle, ExportedText(block))) {
    dialogs::ErrorBox(kit, "Fehler beim Export des Hilfetextes!", " ",
                      "Bitte überprüfen Sie das Ziel"_cp, "auf Bereitschaft und Funktion!",
                      screen::kSchemeError);
  }
  window.RemoveBlock();
  window.Redraw();
  return true;
}

}  // namespace vk::help
