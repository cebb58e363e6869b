#include "host/records/run_journal.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "host/records/journal_format.h"
#include "host/records/trashed_files.h"
#include "hostfs/host_stat.h"

namespace vk::host {

namespace {

// What is read of a journal's end to find the line a killed run was cut off after.
constexpr off_t kTail = 16 * 1024;

// The header and the last whole event line of the journal open at `fd`.
bool HeaderAndLastLine(int fd, std::string& text) {
  char buffer[kTail];
  ssize_t n = ::pread(fd, buffer, sizeof buffer, 0);
  if (n <= 0) return false;
  const std::string_view head(buffer, static_cast<std::size_t>(n));
  const std::size_t headerEnd = head.find('\n');
  if (headerEnd == std::string_view::npos) return false;
  text.assign(head.substr(0, headerEnd + 1));
  const off_t size = ::lseek(fd, 0, SEEK_END);
  const off_t from = size > kTail ? size - kTail : 0;
  n = ::pread(fd, buffer, sizeof buffer, from);
  if (n <= 0) return false;
  std::string_view tail(buffer, static_cast<std::size_t>(n));
  // Only whole lines: the last one without its line break was in flight.
  const std::size_t lastEnd = tail.rfind('\n');
  if (lastEnd == std::string_view::npos) return false;
  tail = tail.substr(0, lastEnd);
  const std::size_t start = tail.rfind('\n');
  if (start == std::string_view::npos) return false;  // the header alone
  text.append(tail.substr(start + 1));
  text += '\n';
  return true;
}

}  // namespace

bool WriteJournalLine(int fd, const std::string& line) {
  // O_APPEND: the line lands whole at the end, in one write.
  for (;;) {
    const ssize_t n = ::write(fd, line.data(), line.size());
    if (n == static_cast<ssize_t>(line.size())) return true;
    if (n < 0 && errno == EINTR) continue;
    return false;
  }
}

RunJournal::RunJournal(std::string folder, std::string homeTrash)
    : folder_(std::move(folder)), homeTrash_(std::move(homeTrash)), uid_(::geteuid()) {}

void RunJournal::CleanUpAfter(JournalFolder& folder, const std::string& name) {
  hostfs::UniqueFd fd;
  std::string why;
  if (folder.OpenJournal(name, uid_, fd, why) != 0) return;
  std::string text;
  Journal journal;
  if (!HeaderAndLastLine(fd.get(), text) || !ParseJournal(text, journal) || !journal.trash ||
      journal.entries.size() != 1) {
    return;
  }
  const JournalEntry& entry = journal.entries.front();
  if (!entry.trashed) return;
  TrashedFiles trashed(homeTrash_, uid_);
  TrashedFiles::Place place;
  if (!trashed.Check(entry, place, why)) return;
  hostfs::HostStat st;
  if (hostfs::StatAt(place.folder->files.get(), entry.name.c_str(), st) != ENOENT) return;
  const TrashedFiles::Info info = trashed.InfoOf(place, entry);
  if (info == TrashedFiles::Info::kAgrees || info == TrashedFiles::Info::kCutOff) {
    trashed.RemoveInfo(place, entry);
  }
  WriteJournalLine(fd.get(), FailedLine(entry.folder, entry.name));
}

bool RunJournal::Begin(std::string_view started, bool trash, std::string& why) {
  End();
  JournalFolder folder;
  if (folder.Open(folder_, true, uid_, why) != 0) return false;
  folder.Lock();
  const std::vector<JournalFolder::Entry> journals = folder.List();
  std::vector<std::string> live;
  std::size_t kept = 0;
  for (auto it = journals.rbegin(); it != journals.rend(); ++it) {
    if (folder.Live(it->name)) {
      live.push_back(it->name);
      continue;
    }
    if (trash && it->seq != 0) CleanUpAfter(folder, it->name);
    if (++kept >= kKept) ::unlinkat(folder.fd(), it->name.c_str(), 0);
  }
  const uint64_t seq = journals.empty() ? 1 : journals.back().seq + 1;
  name_ = JournalFolder::NewName(seq, std::string(started), static_cast<long>(::getpid()));
  fd_.Reset(::openat(folder.fd(), name_.c_str(),
                     O_WRONLY | O_CREAT | O_EXCL | O_APPEND | O_NOFOLLOW | O_CLOEXEC, 0600));
  if (!fd_.valid()) {
    why = "cannot make the journal " + folder_ + "/" + name_ + ": " + std::strerror(errno);
    return false;
  }
  // Held for as long as the run goes: others see that it does.
  ::flock(fd_.get(), LOCK_EX);
  if (!Write(JournalHeader(started, trash, live))) {
    why = "cannot write the journal " + folder_ + "/" + name_ + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

bool RunJournal::Append(const hostfs::Removal& removal) {
  return fd_.valid() && Write(JournalLine(removal, lastDirectory_));
}

bool RunJournal::Failed(const hostfs::Removal& removal) {
  return fd_.valid() && Write(FailedLine(removal.trashFolder, removal.trashName));
}

void RunJournal::End() {
  if (fd_.valid()) Write(EndedLine());
  fd_.Reset();
  lastDirectory_ = {};
}

bool RunJournal::Write(const std::string& line) {
  if (WriteJournalLine(fd_.get(), line)) return true;
  // After a failed write (a full disk) nothing more is written, so the journal holds no line
  // after a missing one.
  const int e = errno;
  fd_.Reset();
  errno = e;
  return false;
}

}  // namespace vk::host
