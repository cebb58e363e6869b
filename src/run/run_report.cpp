// The end of a run: the found-file list, or the notice that nothing was found.
#include <string>

#include "codepage/cp437.h"
#include "dialogs/message_box.h"
#include "dialogs/notice_window.h"
#include "run/cleanup_run.h"
#include "screen/colors.h"

namespace vk::run {

void CleanupRun::ShowRunReport() {
  if (runWindow_) {
    runWindow_->Erase();
    runWindow_.reset();
  }
  const int64_t found = env_.statistics.filesFound;
  if (found <= 0) {
    if (!env_.unattended) ShowNoFileFound();
    return;
  }
  dialogs::NoticeWindow notice(env_.kit);
  notice.Init("  Erstelle Report für "_cp, ReportCountLine(found), "", "", screen::kSchemeGrey);
  notice.Show();
  if (mode_ == RunMode::kDelete) {
    if (!env_.unattended) foundFileList_.ShowAndRelease(" Löschreport "_cp);
  } else {
    foundFileList_.ShowAndRelease(SearchListTitle(found));
  }
  notice.Close();
}

void CleanupRun::ShowNoFileFound() {
  dialogs::MessageBox box(env_.kit);
  box.Init(0, 0, 0, "");
  box.SetColorScheme(screen::kSchemeError);
  box.AddLine(" ");
  box.AddLine("Keine Datei gefunden");
  box.Run();
  box.Done();
}

}  // namespace vk::run
