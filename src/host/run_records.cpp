#include "host/run_records.h"

#include <unistd.h>

#include "host/xdg_folders.h"

namespace vk::host {

std::string JournalFolder() {
  const std::string state = StateHome();
  return state.empty() ? state : state + "/veskaro";
}

bool RunRecords::Open(const LaunchOptions& options, std::string& reason) {
  trash_ = options.trash;
  if (!options.log.empty()) {
    log_ = RunLog::Open(options.log, errors_, reason);
    if (log_ == nullptr) return false;
  }
  recorder_ = std::make_unique<RunRecorder>(JournalFolder(), trash_, log_.get(), errors_);
  return true;
}

void RunRecords::HoldErrorsOnTerminal() {
  if (::isatty(STDERR_FILENO) != 0) errors_.Hold();
}

void RunRecords::Configure(dos::Config& config) {
  config.trash = trash_;
  const std::string data = DataHome();
  if (!data.empty()) config.homeTrash = data + "/Trash";
  config.removals = recorder_.get();
}

void RunRecords::Attach(pc::Pc& pc) {
  pc.SetRunRecord(recorder_.get());
  recorder_->Attach(pc.dos());
}

}  // namespace vk::host
