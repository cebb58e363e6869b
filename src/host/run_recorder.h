// The record of a program's runs on Linux: the PC's run record (what each run found and what
// became of each file, by DOS path) and the DOS layer's removal sink (each entry deleted or
// moved into the trash, by host path) in one, writing the journal of each delete run
// (run_journal.h) and, with --log, the log (run_log.h).
#pragma once

#include <ctime>
#include <optional>
#include <string>
#include <string_view>

#include "host/error_lines.h"
#include "host/run_journal.h"
#include "host/run_log.h"
#include "pc/dos/dos.h"
#include "pc/dos/removal_sink.h"
#include "pc/run_record.h"

namespace vk::host {

class RunRecorder : public pc::RunRecord, public dos::RemovalSink {
 public:
  // `journalFolder`: where the journals are kept (empty: none is written); `trash`: whether
  // the runs move into the trash; `log` (not owned, may be null); `errors` for the line that
  // says a journal cannot be written.
  RunRecorder(std::string journalFolder, bool trash, RunLog* log, ErrorLines& errors);

  // The DOS whose paths the runs report; before the first run.
  void Attach(dos::Dos& dos) { dos_ = &dos; }

  void RunStarted(bool deleting) override;
  void FileDone(std::string_view dosPath, uint64_t size, pc::RunOutcome outcome) override;
  void Removed(const dos::Removal& removal) override;

 private:
  void BeginJournal();
  // The host path of a file the run names by its DOS path, as well as it can still be told.
  std::string HostPathOf(std::string_view dosPath);

  RunJournal journal_;
  bool trash_;
  RunLog* log_;
  ErrorLines& errors_;
  dos::Dos* dos_ = nullptr;
  bool journalFailed_ = false;
  // The entry removed last, until the run says what became of the file.
  std::optional<dos::Removal> removed_;
};

}  // namespace vk::host
