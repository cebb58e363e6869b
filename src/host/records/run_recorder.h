// The record of a program's runs on Linux: the PC's run record (what each run found and what
// became of each file, by DOS path) and the DOS layer's removal sink (each entry deleted or
// moved into the trash, by host path) in one, writing the journal of each delete run
// (run_journal.h) and, with --log, the log (run_log.h).
//
// What cannot be recorded ends the program cleanly, with exit code 1 and a line that says so,
// right after the file in hand: a log line that cannot be written, and in a run into the trash
// the journal (without it, --undo could not find what was moved). A journal of a run that
// deletes is told, once, to be missing, and the run goes on: it is what frees a full disk.
#pragma once

#include <ctime>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "host/records/error_lines.h"
#include "host/records/run_journal.h"
#include "host/records/run_log.h"
#include "hostfs/removal_sink.h"
#include "pc/dos/dos.h"
#include "pc/run_record.h"

namespace vk::host {

class RunRecorder : public pc::RunRecord, public hostfs::RemovalSink {
 public:
  // `journalFolder`: where the journals are kept (empty: none is written); `homeTrash`: the
  // runs' home trash; `trash`: whether the runs move into the trash; `log` (not owned, may be
  // null); `errors` for the lines that say what could not be recorded.
  RunRecorder(std::string journalFolder, std::string homeTrash, bool trash, RunLog* log,
              ErrorLines& errors);

  // The DOS whose paths the runs report; before the first run.
  void Attach(dos::Dos& dos) { dos_ = &dos; }
  // How the program is ended when a record cannot be kept (after the line that says why).
  void OnFailure(std::function<void()> end) { end_ = std::move(end); }
  // Whether a record could not be kept (when no end is set, the program goes on).
  bool failed() const { return failed_; }

  void RunStarted(bool deleting) override;
  void FileDone(std::string_view dosPath, uint64_t size, pc::RunOutcome outcome) override;
  void RunEnded() override;

  bool Trashing(const hostfs::Removal& removal) override;
  void NotTrashed(const hostfs::Removal& removal) override;
  void Removed(const hostfs::Removal& removal) override;
  void Refused(const hostfs::Removal& removal, std::string_view why) override;

  const RunJournal& journal() const { return journal_; }

 private:
  bool BeginJournal();
  void Fail(const std::string& line);
  // The host path of a file the run names by its DOS path, as well as it can still be told.
  std::string HostPathOf(std::string_view dosPath);

  RunJournal journal_;
  bool trash_;
  RunLog* log_;
  ErrorLines& errors_;
  dos::Dos* dos_ = nullptr;
  std::function<void()> end_;
  bool failed_ = false;
  // A delete run's journal could not be written: said once, and no more lines are tried.
  bool journalLost_ = false;
  // The trash's journal could not be written: the run ends after the file in hand.
  bool trashJournalLost_ = false;
  // The entry removed last, until the run says what became of the file.
  std::optional<hostfs::Removal> removed_;
  // Why the entry refused last stayed, until the run says what became of the file.
  std::string refusedPath_;
  std::string refusedWhy_;
  std::set<std::string> refusalsSaid_;
};

}  // namespace vk::host
