// The per-file step of a delete run and the question when a run is interrupted.
#include "codepage/cp437.h"
#include "dialogs/message_box.h"
#include "run/cleanup_run.h"
#include "run/format_number.h"
#include "screen/colors.h"
#include "util/beep.h"
#include "util/date_text.h"
#include "util/dos_files.h"
#include "util/shorten_path.h"

namespace vk::run {

namespace {

constexpr int kQuestionPathMax = 35;
// The viewer's window: columns 5..75, rows 4 to the screen's last row but three.
constexpr int kViewLeft = 5;
constexpr int kViewTop = 4;
constexpr int kViewRight = 75;
constexpr int kViewBottomFromEnd = 3;

}  // namespace

void CleanupRun::ConfirmAndDelete(const std::string& directory, const dos::FindRecord& entry,
                                  uint8_t confirm) {
  using namespace dialogs::box_cmd;
  tk::Command answer = kYes;
  // Only "&Nie" deletes without asking; any other value asks.
  if (confirm != config::kConfirmNever) {
    dialogs::MessageBox box(env_.kit);
    box.Init(0, 0, 0, "");
    box.SetButtonPlacement(2, 0, 0);
    box.SetColorScheme(screen::kSchemeError);
    box.AddButton("  &Ja  ", 1, kYes);
    box.AddButton("  &Nein  ", 0, kNo);
    box.AddButton(" &Abbruch ", 0, kAbort);
    box.AddButton(" &Zeige ", 0, kView);
    box.AddLine(" ");
    box.AddLine("    Datei : " + util::ShortenPath(directory, kQuestionPathMax) + "\\" +
                entry.name);
    box.AddLine("    Datum : " + util::FileDateText(entry));
    box.AddLine("    Größe : "_cp + FormatNumber(static_cast<int64_t>(entry.size), true, 0) +
                " Byte       ");
    box.AddLine(" ");
    box.AddCenteredLine("             Datei löschen?             "_cp);
    util::Beep(screen_, 1500, 0.05);
    for (;;) {
      answer = box.Run();
      if (answer != kView) break;
      if (env_.viewer != nullptr) {
        env_.viewer->ViewFile(directory + "\\" + entry.name, kViewLeft, kViewTop, kViewRight,
                              screen_.Rows() - kViewBottomFromEnd);
      }
    }
    box.Done();
  }

  pc::Pc& machine = screen_.pc();
  const std::string path = directory + "\\" + entry.name;
  if (answer == kYes) {
    // Only the very file that was found and shown goes, and only from where it was found.
    if (util::EraseFile(machine.dos(), path, entry)) {
      ++env_.statistics.filesDeleted;
      env_.statistics.bytesFreed += static_cast<int64_t>(entry.size);
      if (!env_.unattended) foundFileList_.AddResult(entry.name, FileOutcome::kDeleted);
      machine.RecordFile(path, entry.size, pc::RunOutcome::kDeleted);
    } else {
      if (!env_.unattended) foundFileList_.AddResult(entry.name, FileOutcome::kNotDeletable);
      machine.RecordFile(path, entry.size, pc::RunOutcome::kNotDeletable);
    }
    return;
  }
  if (answer == kAbort) EndAfterThisDrive();
  if (!env_.unattended) foundFileList_.AddResult(entry.name, FileOutcome::kNotDeleted);
  machine.RecordFile(path, entry.size, pc::RunOutcome::kKept);
}

void CleanupRun::HandleInterruption() {
  using namespace dialogs::box_cmd;
  const bool deleting = mode_ == RunMode::kDelete;
  dialogs::MessageBox box(env_.kit);
  box.Init(0, 0, 0, "");
  box.SetColorScheme(screen::kSchemeError);
  box.SetButtonPlacement(5, 0, 0);
  box.AddButton(deleting ? "  &Löschen beenden  "_cp : "  &Suchen beenden  ", 1, kYes);
  box.AddButton("  &Weiter  ", 0, kNo);
  box.AddLine(" ");
  box.AddLine(deleting ? "Löschvorgang wurde unterbrochen!"_cp : "Suchvorgang wurde unterbrochen!");
  // The key that stopped the run is not an answer to the question.
  env_.kit.DiscardKeys();
  box.AddLine(" ");
  if (box.Run() == kYes) EndAfterThisDrive();
  box.Done();
  env_.kit.DiscardKeys();
}

}  // namespace vk::run
