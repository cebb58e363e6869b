/*
 * Builds the error lines, the log and the recorder in Open, then hands the recorder to both the
 * DOS configuration and the PC. Open must have succeeded before Attach, which dereferences the
 * recorder.
 */
#include "host/records/run_records.h"

#include <unistd.h>

#include "host/launch/xdg_folders.h"

namespace vk::host {

// Empty stays empty, so callers can tell a missing home from a folder at the root.
std::string JournalFolderPath() {
  const std::string state = StateHome();
  return state.empty() ? state : state + "/veskaro";
}

std::string HomeTrash() {
  const std::string data = DataHome();
  return data.empty() ? data : data + "/Trash";
}

bool RunRecords::Open(const LaunchOptions& options, std::string& reason) {
  trash_ = options.trash;
  // Without a home the trash is not guessed at: a trash at the top of / and no journal would
  // be all there is.
  if (trash_ && HomeTrash().empty()) {
    reason = "--trash: neither XDG_DATA_HOME nor HOME names a folder, so there is no home trash";
    return false;
  }
  if (trash_ && JournalFolderPath().empty()) {
    reason = "--trash: neither XDG_STATE_HOME nor HOME names a folder for the journal";
    return false;
  }
  // Opened after the trash checks, as opening may create the file: a refused --trash leaves no new
  // log behind.
  if (!options.log.empty()) {
    log_ = RunLog::Open(options.log, errors_, reason);
    if (log_ == nullptr) return false;
  }
  // The recorder borrows the log and the error lines, both members declared before it and so
  // destroyed after it.
  recorder_ =
      std::make_unique<RunRecorder>(JournalFolderPath(), HomeTrash(), trash_, log_.get(), errors_);
  return true;
}

void RunRecords::HoldErrorsOnTerminal() {
  if (::isatty(STDERR_FILENO) != 0) errors_.Hold();
}

void RunRecords::Configure(dos::Config& config) {
  config.trash = trash_;
  config.homeTrash = HomeTrash();
  config.removals = recorder_.get();
}

void RunRecords::Attach(pc::Pc& pc) {
  pc.SetRunRecord(recorder_.get());
  // Holds `pc` by reference, so it must still exist whenever a record fails.
  recorder_->OnFailure([&pc] { pc.Terminate(1); });
  recorder_->Attach(pc.dos());
}

}  // namespace vk::host
