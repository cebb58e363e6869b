#include "host/records/journal_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>

#include "host/launch/xdg_folders.h"
#include "hostfs/users_alone.h"

namespace vk::host {

namespace {

constexpr std::string_view kPrefix = "run-";

// The number of a journal's name, 0 for one of an older version, or false for no journal.
bool SeqOf(std::string_view name, uint64_t& seq) {
  if (name == "journal") {
    seq = 0;
    return true;
  }
  if (name.size() == 9 && name.starts_with("journal.") && name[8] >= '1' && name[8] <= '9') {
    seq = 0;
    return true;
  }
  if (!name.starts_with(kPrefix)) return false;
  name.remove_prefix(kPrefix.size());
  const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), seq);
  return error == std::errc() && end != name.data() && seq > 0 &&
         (end == name.data() + name.size() || *end == '-');
}

}  // namespace

bool ReadWhole(int fd, std::string& text) {
  text.clear();
  char buffer[65536];
  for (off_t at = 0;;) {
    const ssize_t n = ::pread(fd, buffer, sizeof buffer, at);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    text.append(buffer, static_cast<std::size_t>(n));
    at += n;
  }
}

int JournalFolder::Open(const std::string& path, bool make, uid_t uid, std::string& why) {
  path_ = path;
  fd_.Reset();
  locked_ = false;
  if (path.empty()) {
    why = "there is no folder for the journals (no absolute XDG_STATE_HOME or HOME)";
    return ENOENT;
  }
  if (make && !MakeFolders(path)) {
    const int e = errno;
    why = "cannot make the journal folder " + path + ": " + std::strerror(e);
    return e;
  }
  fd_.Reset(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY));
  if (!fd_.valid()) {
    const int e = errno;
    struct stat st {};
    // With O_DIRECTORY a symlink gives ENOTDIR, as a file does.
    const bool link =
        e == ELOOP || (e == ENOTDIR && ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode));
    why = link          ? "the journal folder " + path + " is a symbolic link"
          : e == ENOENT ? "there is no journal folder " + path
                        : "cannot open the journal folder " + path + ": " + std::strerror(e);
    return e;
  }
  if (const int e = hostfs::CheckUsersAlone(fd_.get(), hostfs::EntryKind::kFolder, uid,
                                            "the journal folder " + path, why)) {
    fd_.Reset();
    return e;
  }
  return 0;
}

void JournalFolder::Lock() {
  while (::flock(fd_.get(), LOCK_EX) != 0 && errno == EINTR) {
  }
  locked_ = true;
}

void JournalFolder::Unlock() {
  if (locked_) ::flock(fd_.get(), LOCK_UN);
  locked_ = false;
}

std::vector<JournalFolder::Entry> JournalFolder::List() const {
  std::vector<Entry> entries;
  const int copy = ::openat(fd_.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (copy < 0) return entries;
  DIR* dir = ::fdopendir(copy);
  if (dir == nullptr) {
    ::close(copy);
    return entries;
  }
  while (const dirent* d = ::readdir(dir)) {
    Entry e;
    if (SeqOf(d->d_name, e.seq)) {
      e.name = d->d_name;
      entries.push_back(std::move(e));
    }
  }
  ::closedir(dir);
  // Oldest first: the older version's journals before every new one, "journal.9" first.
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    if (a.seq != b.seq) return a.seq < b.seq;
    if (a.seq == 0) {
      const auto rank = [](const std::string& n) { return n == "journal" ? 0 : n[8] - '0'; };
      return rank(a.name) > rank(b.name);
    }
    return a.name < b.name;
  });
  return entries;
}

bool JournalFolder::Live(const std::string& name) const {
  hostfs::UniqueFd fd(
      ::openat(fd_.get(), name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY));
  if (!fd.valid()) return false;
  if (::flock(fd.get(), LOCK_SH | LOCK_NB) == 0) return false;
  return errno == EWOULDBLOCK;
}

int JournalFolder::OpenJournal(const std::string& name, uid_t uid, hostfs::UniqueFd& out,
                               std::string& why) const {
  const std::string path = path_ + "/" + name;
  out.Reset(::openat(fd_.get(), name.c_str(),
                     O_RDWR | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (!out.valid()) {
    const int e = errno;
    why = e == ELOOP ? "the journal " + path + " is a symbolic link"
                     : "cannot open the journal " + path + ": " + std::strerror(e);
    return e;
  }
  if (const int e = hostfs::CheckUsersAlone(out.get(), hostfs::EntryKind::kFile, uid,
                                            "the journal " + path, why)) {
    out.Reset();
    return e;
  }
  return 0;
}

std::string JournalFolder::NewName(uint64_t seq, const std::string& started, long pid) {
  // The start time without its separators: 2026-12-03T03:00:00 → 20261203T030000.
  std::string stamp;
  for (const char c : started) {
    if (c != '-' && c != ':') stamp += c;
  }
  return std::string(kPrefix) + std::to_string(seq) + "-" + stamp + "-" + std::to_string(pid);
}

}  // namespace vk::host
