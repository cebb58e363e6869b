#include "host/run_journal.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>

#include "host/journal_format.h"
#include "host/xdg_folders.h"

namespace vk::host {

namespace {

std::string Numbered(const std::string& last, int n) {
  return n == 0 ? last : last + "." + std::to_string(n);
}

bool WriteLine(int fd, const std::string& line) {
  // O_APPEND: the line lands whole at the end, in one write.
  for (;;) {
    const ssize_t n = ::write(fd, line.data(), line.size());
    if (n == static_cast<ssize_t>(line.size())) return true;
    if (n < 0 && errno == EINTR) continue;
    return false;
  }
}

}  // namespace

std::string RunJournal::LastIn(const std::string& folder) {
  return folder + "/journal";
}

bool RunJournal::Begin(std::string_view started, bool trash) {
  fd_.Reset();
  if (!MakeFolders(folder_)) return false;
  const std::string last = LastIn(folder_);
  ::unlink(Numbered(last, kKept - 1).c_str());
  for (int n = kKept - 2; n >= 0; --n) {
    if (::rename(Numbered(last, n).c_str(), Numbered(last, n + 1).c_str()) != 0 &&
        errno != ENOENT) {
      return false;
    }
  }
  fd_.Reset(
      ::open(last.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_APPEND | O_NOFOLLOW | O_CLOEXEC, 0600));
  if (!fd_.valid()) return false;
  return Write(JournalHeader(started, trash));
}

bool RunJournal::Append(const dos::Removal& removal) {
  return fd_.valid() && Write(JournalLine(removal, lastDirectory_));
}

bool RunJournal::Write(const std::string& line) {
  if (WriteLine(fd_.get(), line)) return true;
  // After a failed write (a full disk) nothing more is written, so the journal holds no line
  // after a missing one.
  fd_.Reset();
  return false;
}

bool AppendToJournal(const std::string& path, const std::string& line) {
  dos::UniqueFd fd(::open(path.c_str(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC));
  return fd.valid() && WriteLine(fd.get(), line);
}

}  // namespace vk::host
