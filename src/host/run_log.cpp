#include "host/run_log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "host/printable_path.h"
#include "pc/dos/trash_info.h"

namespace vk::host {

namespace {

// Why the log open at `fd` must not be written to; empty when it may.
std::string Unfit(int fd) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return std::strerror(errno);
  if (S_ISREG(st.st_mode)) {
    if (st.st_uid != ::geteuid()) {
      return "it belongs to another user (uid " + std::to_string(st.st_uid) + ")";
    }
    if (st.st_nlink > 1) return "it has other names (hard links)";
    return {};
  }
  if (S_ISFIFO(st.st_mode)) return {};
  if (S_ISCHR(st.st_mode) && ::isatty(fd) == 1) return {};
  return S_ISDIR(st.st_mode) ? "it is a folder" : "it is no regular file, terminal or pipe";
}

}  // namespace

std::string LogLine(std::time_t when, std::string_view outcome, uint64_t size,
                    std::string_view hostPath, std::string_view why) {
  std::string line = dos::TrashDate(when);
  line += '\t';
  line += outcome;
  line += '\t';
  line += std::to_string(size);
  line += '\t';
  line += PrintablePath(hostPath);
  if (!why.empty()) {
    line += '\t';
    line += PrintablePath(why);
  }
  return line;
}

std::unique_ptr<RunLog> RunLog::Open(const std::string& target, ErrorLines& errors,
                                     std::string& reason) {
  if (target == "-" || target == "/dev/stderr") {
    return std::unique_ptr<RunLog>(new RunLog(target, dos::UniqueFd(), &errors));
  }
  const std::string shown = "--log: '" + PrintablePath(target) + "'";
  // Without waiting: a pipe nobody reads is refused (ENXIO) instead of blocking the run.
  dos::UniqueFd fd(
      ::open(target.c_str(),
             O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0600));
  if (!fd.valid()) {
    const int e = errno;
    reason = shown + (e == ELOOP    ? " is a symbolic link"
                      : e == ENXIO  ? " is a pipe that nobody reads"
                      : e == EISDIR ? " is a folder"
                                    : std::string(" cannot be opened: ") + std::strerror(e));
    return nullptr;
  }
  if (const std::string unfit = Unfit(fd.get()); !unfit.empty()) {
    reason = shown + " is not written to: " + unfit;
    return nullptr;
  }
  // From here on a write waits for a slow reader rather than losing the line.
  const int flags = ::fcntl(fd.get(), F_GETFL);
  if (flags >= 0) ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK);
  return std::unique_ptr<RunLog>(new RunLog(target, std::move(fd), nullptr));
}

bool RunLog::Write(std::time_t when, std::string_view outcome, uint64_t size,
                   std::string_view hostPath, std::string_view why) {
  const std::string line = LogLine(when, outcome, size, hostPath, why);
  if (errors_ != nullptr) {
    errors_->Write(line);
    return true;
  }
  return WriteAllTo(fd_.get(), line + "\n");
}

}  // namespace vk::host
