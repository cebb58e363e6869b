/*
 * Builds a directory with a random name under TMPDIR, or /tmp when that is unset or empty, and
 * fills it with files, links, FIFOs and stamps by plain system calls. Helpers turn their relative
 * path into a host path, and those that create something first make its missing parents. A failed
 * call in them throws a runtime_error with the path and errno's text, whereas the destructor's
 * removal ignores failures and goes on with the next entry. RunUnprivileged stands apart: it
 * forks, and reports failure as -1.
 */
#include "support/temp_dir.h"

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <stdexcept>
#include <vector>

namespace vk::test {
namespace {

[[noreturn]] void Fail(const std::string& what, const std::string& path) {
  throw std::runtime_error(what + " " + path + ": " + std::strerror(errno));
}

void Check(int result, const char* what, const std::string& path) {
  if (result != 0) Fail(what, path);
}

// Removes everything below an open directory, by descriptor and without following symlinks, so
// that trees deeper than the host's path limit go too; directories a test made unreadable or
// read-only are opened up.
void RemoveBelow(int dirFd) {
  // closedir also closes the descriptor given to fdopendir, so the listing runs on a copy and
  // dirFd stays usable for the calls below.
  const int copy = dup(dirFd);
  DIR* dir = copy >= 0 ? fdopendir(copy) : nullptr;
  if (dir == nullptr) {
    if (copy >= 0) close(copy);
    return;
  }
  // Names are gathered first, so that the directory does not change while it is read and its
  // stream is closed before the recursion.
  std::vector<std::string> names;
  while (dirent* entry = readdir(dir)) {
    if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
      names.emplace_back(entry->d_name);
  }
  closedir(dir);
  for (const std::string& name : names) {
    // Files and symlinks go here; a directory makes this fail and is emptied below first.
    if (unlinkat(dirFd, name.c_str(), 0) == 0) continue;
    struct stat st {};
    if (fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(st.st_mode))
      continue;
    fchmodat(dirFd, name.c_str(), 0700, 0);
    const int sub = openat(dirFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (sub < 0) continue;
    RemoveBelow(sub);
    close(sub);
    unlinkat(dirFd, name.c_str(), AT_REMOVEDIR);
  }
}

void RemoveTree(const std::string& path) {
  // The top directory may have lost its permissions in a test too, and could then not be opened.
  chmod(path.c_str(), 0700);
  const int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd >= 0) {
    RemoveBelow(fd);
    close(fd);
  }
  rmdir(path.c_str());
}

}  // namespace

TempDir::TempDir() {
  const char* base = std::getenv("TMPDIR");
  std::string pattern =
      std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/vk-XXXXXX";
  // mkdtemp writes the chosen name over the X's, so path_ can be taken from pattern only
  // afterwards.
  if (mkdtemp(pattern.data()) == nullptr) Fail("mkdtemp", pattern);
  path_ = pattern;
  // Others may need to enter it (tests that drop privileges).
  chmod(path_.c_str(), 0755);
}

TempDir::~TempDir() {
  RemoveTree(path_);
}

std::string TempDir::Path(std::string_view relative) const {
  return relative.empty() ? path_ : path_ + "/" + std::string(relative);
}

void TempDir::MakeParents(std::string_view relative) {
  // Makes the part before each slash: "a/b/c.txt" gives "a", then "a/b". The last component is
  // left to the caller, and EEXIST lets helpers share parents.
  for (std::size_t slash = relative.find('/'); slash != std::string_view::npos;
       slash = relative.find('/', slash + 1)) {
    std::string dir = Path(relative.substr(0, slash));
    if (mkdir(dir.c_str(), 0755) != 0 && errno != EEXIST) Fail("mkdir", dir);
  }
}

std::string TempDir::File(std::string_view relative, std::string_view content) {
  MakeParents(relative);
  std::string path = Path(relative);
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) Fail("create", path);
  std::size_t done = 0;
  while (done < content.size()) {
    // write may take fewer bytes than asked, so the loop goes on from where it stopped.
    ssize_t n = write(fd, content.data() + done, content.size() - done);
    if (n <= 0) {
      close(fd);
      Fail("write", path);
    }
    done += static_cast<std::size_t>(n);
  }
  Check(close(fd), "close", path);
  return path;
}

std::string TempDir::FileOfSize(std::string_view relative, uint64_t size) {
  std::string path = File(relative);
  Check(truncate(path.c_str(), static_cast<off_t>(size)), "truncate", path);
  return path;
}

std::string TempDir::Dir(std::string_view relative) {
  std::string path = Path(relative);
  // The added slash turns the last component into a parent as well: "a/b" becomes "a/b/", which
  // makes "a" and "a/b". An existing directory is accepted.
  MakeParents(std::string(relative) + "/");
  return path;
}

std::string TempDir::Symlink(std::string_view relative, std::string_view target) {
  MakeParents(relative);
  std::string path = Path(relative);
  Check(symlink(std::string(target).c_str(), path.c_str()), "symlink", path);
  return path;
}

std::string TempDir::Fifo(std::string_view relative) {
  MakeParents(relative);
  std::string path = Path(relative);
  Check(mkfifo(path.c_str(), 0644), "mkfifo", path);
  return path;
}

void TempDir::Chmod(std::string_view relative, mode_t mode) {
  std::string path = Path(relative);
  Check(chmod(path.c_str(), mode), "chmod", path);
}

void TempDir::SetMtime(std::string_view relative, const Stamp& stamp) {
  // tm counts years from 1900 and months from 0, so January 2000 is 100 and 0. With tm_isdst at
  // -1, mktime finds out itself whether summer time applies.
  std::tm local{};
  local.tm_year = stamp.year - 1900;
  local.tm_mon = stamp.month - 1;
  local.tm_mday = stamp.day;
  local.tm_hour = stamp.hour;
  local.tm_min = stamp.minute;
  local.tm_sec = stamp.second;
  local.tm_isdst = -1;
  timespec times[2];
  times[0].tv_sec = 0;
  // Leaves the access time as it is.
  times[0].tv_nsec = UTIME_OMIT;
  times[1].tv_sec = std::mktime(&local);
  times[1].tv_nsec = 0;
  std::string path = Path(relative);
  Check(utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), "utimensat", path);
}

bool TempDir::Exists(std::string_view relative) const {
  struct stat st {};
  return lstat(Path(relative).c_str(), &st) == 0;
}

std::string TempDir::Read(std::string_view relative) const {
  std::string path = Path(relative);
  // O_NONBLOCK keeps the open from hanging on a FIFO without a writer; O_NOFOLLOW makes a final
  // symlink fail.
  int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) Fail("open", path);
  std::string out;
  char buffer[65536];
  ssize_t n;
  while ((n = read(fd, buffer, sizeof buffer)) > 0) out.append(buffer, static_cast<size_t>(n));
  close(fd);
  return out;
}

mode_t TempDir::Mode(std::string_view relative) const {
  struct stat st {};
  std::string path = Path(relative);
  Check(lstat(path.c_str(), &st), "lstat", path);
  return st.st_mode & 07777;
}

int RunUnprivileged(int (*body)(void*), void* context) {
  // Output still buffered at the fork would be written twice, once by each process.
  std::fflush(nullptr);
  pid_t child = fork();
  if (child < 0) return -1;
  if (child == 0) {
    constexpr uid_t kNobody = 65534;
    // Groups go first and the user last, because after setuid the process may no longer change its
    // groups. Without root these steps are skipped or their failure is ignored, and the body runs
    // as the current user.
    if (setgroups(0, nullptr) != 0 && geteuid() == 0) _exit(255);
    if (geteuid() == 0 && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) _exit(255);
    int result = body(context);
    std::fflush(nullptr);
    // An exit status holds eight bits, so a result of 256 would arrive as 0.
    _exit(result & 0xFF);
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  // 255 is the child's own sign that dropping root failed, which is why a body cannot return it.
  if (!WIFEXITED(status) || WEXITSTATUS(status) == 255) return -1;
  return WEXITSTATUS(status);
}

}  // namespace vk::test
