// The --log of a run, for cron jobs and scripts: one line per file the run found, appended as
// the run goes —
//
//   2026-12-03T03:00:01<TAB>trashed<TAB>1234<TAB>/srv/build/old.bak
//
// local date and time, the outcome, the size in bytes and the host path (PrintablePath), the
// fields parted by tabs; a file the run could not delete for a reason a person can act on has
// that reason as a fifth field. Outcomes: deleted, trashed, kept (answered "Nein", ended there,
// or nobody answered), not deletable, vanished (gone before it could be deleted: the run counts
// it as deleted), found (a search run's).
//
// The log is opened as a careful daemon opens one, for a run started from cron as root may be
// handed a path in a folder others can write to: never through a symbolic link; a file that is
// there already must be a regular file of the user's with no other name (hard link); made with
// mode 0600; or a terminal, or a pipe of the user's that someone reads (opened without waiting
// for one). A descriptor handed over as such (/dev/stdout, /dev/fd/N) is taken as it is.
#pragma once

#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <string_view>

#include "host/records/error_lines.h"
#include "hostfs/unique_fd.h"

namespace vk::host {

std::string LogLine(std::time_t when, std::string_view outcome, uint64_t size,
                    std::string_view hostPath, std::string_view why = {});

class RunLog {
 public:
  // "-" (or "/dev/stderr") is standard error, by way of `errors`; anything else is opened as
  // above. Null, with the reason, when it cannot be, or must not be, opened.
  static std::unique_ptr<RunLog> Open(const std::string& target, ErrorLines& errors,
                                      std::string& reason);

  // False, with errno set, when the line could not be written.
  bool Write(std::time_t when, std::string_view outcome, uint64_t size, std::string_view hostPath,
             std::string_view why = {});
  const std::string& target() const { return target_; }

 private:
  RunLog(std::string target, hostfs::UniqueFd fd, ErrorLines* errors)
      : target_(std::move(target)), fd_(std::move(fd)), errors_(errors) {}

  std::string target_;
  hostfs::UniqueFd fd_;
  ErrorLines* errors_;  // standard error, when the log goes there
};

}  // namespace vk::host
