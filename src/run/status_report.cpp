#include "run/status_report.h"

#include <string>

#include "codepage/cp437.h"
#include "dialogs/message_box.h"
#include "run/format_number.h"

namespace vk::run {

void ShowStatusReport(screen::WindowKit& kit, const RunStatistics& statistics, bool unattended) {
  dialogs::MessageBox box(kit);
  box.Init(0, 0, 0, " Statusbericht ");
  if (unattended) box.HideCloseBox();
  box.SetTextColor(0x70, 0x70);
  box.AddLine(" ");
  box.AddLine("Gefundene löschbare Dateien : "_cp + std::to_string(statistics.filesFound));
  box.AddLine("Diese belegen               : " + FormatNumber(statistics.bytesFound, true, 0) +
              " Bytes");
  box.AddLine("Davon wurden gelöscht       : "_cp + std::to_string(statistics.filesDeleted));
  box.AddLine("Frei wurden                 : " + FormatNumber(statistics.bytesFreed, true, 0) +
              " Bytes");
  if (unattended) {
    box.Paint();
    kit.screen().GotoXY(1, kPromptRowAfterReport);
  } else {
    box.Run();
  }
  box.Done();
}

}  // namespace vk::run
