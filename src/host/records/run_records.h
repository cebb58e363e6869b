// What the launcher sets up around the program for --trash, --log and the journal: the lines
// for standard error, the log, and the recorder that the PC's run record and the DOS layer's
// removal sink report to; the trash folders from the user's environment.
#pragma once

#include <memory>
#include <string>

#include "host/launch/launcher.h"
#include "host/records/error_lines.h"
#include "host/records/run_log.h"
#include "host/records/run_recorder.h"
#include "pc/dos/dos.h"
#include "pc/pc.h"

namespace vk::host {

class RunRecords {
 public:
  // Opens the log of the options; false with the reason when it cannot be opened, or when
  // --trash has no home trash or journal folder to go by.
  bool Open(const LaunchOptions& options, std::string& reason);
  // On a terminal showing the DOS screen, lines for standard error wait until the end.
  void HoldErrorsOnTerminal();
  // The trash and the removal sink for the DOS layer.
  void Configure(dos::Config& config);
  // The run record for the PC; a record that cannot be kept ends the program with exit code 1.
  void Attach(pc::Pc& pc);
  ErrorLines& errors() { return errors_; }

 private:
  ErrorLines errors_;
  bool trash_ = false;
  std::unique_ptr<RunLog> log_;
  std::unique_ptr<RunRecorder> recorder_;
};

// The journals' folder of this user: $XDG_STATE_HOME/veskaro; empty without a home.
std::string JournalFolderPath();
// The home trash of this user: $XDG_DATA_HOME/Trash; empty without a home.
std::string HomeTrash();

}  // namespace vk::host
