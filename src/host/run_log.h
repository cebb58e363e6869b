// The --log of a run, for cron jobs and scripts: one line per file the run found, appended as
// the run goes —
//
//   2026-12-03T03:00:01<TAB>trashed<TAB>1234<TAB>/srv/build/old.bak
//
// local date and time, the outcome, the size in bytes and the host path (PrintablePath), the
// fields parted by tabs. Outcomes: deleted, trashed, kept (answered "Nein", ended there, or
// nobody answered), not deletable, vanished (gone before it could be deleted: the run counts it
// as deleted), found (a search run's).
#pragma once

#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <string_view>

#include "host/error_lines.h"
#include "pc/dos/unique_fd.h"

namespace vk::host {

std::string LogLine(std::time_t when, std::string_view outcome, uint64_t size,
                    std::string_view hostPath);

class RunLog {
 public:
  // "-" is standard error, by way of `errors`; anything else a file, appended to, made when it
  // is missing (mode 0666 less the umask). Null, with the reason, when it cannot be opened.
  static std::unique_ptr<RunLog> Open(const std::string& target, ErrorLines& errors,
                                      std::string& reason);

  void Write(std::time_t when, std::string_view outcome, uint64_t size, std::string_view hostPath);

 private:
  RunLog(dos::UniqueFd fd, ErrorLines* errors) : fd_(std::move(fd)), errors_(errors) {}

  dos::UniqueFd fd_;
  ErrorLines* errors_;  // standard error, when the log goes there
};

}  // namespace vk::host
