#include "host/records/run_log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>

#include "host/records/printable_path.h"
#include "hostfs/trash_info.h"

namespace vk::host {

namespace {

// Why the log opened by its path at `fd` must not be written to; empty when it may. A file or
// pipe must be the user's own: one that someone else put there is theirs to read or to point.
std::string Unfit(int fd) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return std::strerror(errno);
  if (S_ISCHR(st.st_mode) && ::isatty(fd) == 1) return {};
  if (!S_ISREG(st.st_mode) && !S_ISFIFO(st.st_mode)) {
    return S_ISDIR(st.st_mode) ? "it is a folder" : "it is no regular file, terminal or pipe";
  }
  if (st.st_uid != ::geteuid()) {
    return "it belongs to another user (uid " + std::to_string(st.st_uid) + ")";
  }
  if (S_ISREG(st.st_mode) && st.st_nlink > 1) return "it has other names (hard links)";
  return {};
}

// The descriptor a target names when it is one the program was handed: /dev/stdout,
// /dev/fd/N, /proc/self/fd/N (a pipe of the shell's, as `--log >(logger)` gives); -1 for a
// target that is a path.
int HandedDescriptor(const std::string& target) {
  if (target == "/dev/stdout") return STDOUT_FILENO;
  for (const std::string_view prefix : {"/dev/fd/", "/proc/self/fd/"}) {
    if (!target.starts_with(prefix)) continue;
    const std::string_view digits = std::string_view(target).substr(prefix.size());
    int fd = -1;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), fd);
    if (error == std::errc() && end == digits.data() + digits.size() && !digits.empty()) return fd;
  }
  return -1;
}

}  // namespace

std::string LogLine(std::time_t when, std::string_view outcome, uint64_t size,
                    std::string_view hostPath, std::string_view why) {
  std::string line = hostfs::TrashDate(when);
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
    return std::unique_ptr<RunLog>(new RunLog(target, hostfs::UniqueFd(), &errors));
  }
  const std::string shown = "--log: '" + PrintablePath(target) + "'";
  if (const int handed = HandedDescriptor(target); handed >= 0) {
    // Given as such by the caller: taken as it is, if it is open for writing.
    const int flags = ::fcntl(handed, F_GETFL);
    hostfs::UniqueFd fd(flags < 0 ? -1 : ::fcntl(handed, F_DUPFD_CLOEXEC, 3));
    if (!fd.valid() || (flags & O_ACCMODE) == O_RDONLY) {
      reason = shown + " is no descriptor open for writing";
      return nullptr;
    }
    return std::unique_ptr<RunLog>(new RunLog(target, std::move(fd), nullptr));
  }
  // Without waiting: a pipe nobody reads is refused (ENXIO) instead of blocking the run.
  hostfs::UniqueFd fd(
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
