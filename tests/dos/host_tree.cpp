#include "dos/host_tree.h"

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
#include <stdexcept>

namespace vk::dos::test {

namespace {

[[noreturn]] void Fail(const std::string& what, const std::string& path) {
  throw std::runtime_error(what + " " + path + ": " + std::strerror(errno));
}

// Removes everything below an open directory, by descriptor, so depth never matters.
void RemoveBelow(int dirFd) {
  DIR* dir = ::fdopendir(::dup(dirFd));
  if (dir == nullptr) return;
  std::vector<std::string> names;
  while (dirent* entry = ::readdir(dir)) {
    if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) {
      names.emplace_back(entry->d_name);
    }
  }
  ::closedir(dir);
  for (const std::string& name : names) {
    if (::unlinkat(dirFd, name.c_str(), 0) == 0) continue;
    const int sub = ::openat(dirFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
    if (sub < 0) continue;
    ::fchmod(sub, 0700);
    RemoveBelow(sub);
    ::close(sub);
    ::unlinkat(dirFd, name.c_str(), AT_REMOVEDIR);
  }
}

}  // namespace

HostTree::HostTree() {
  const char* base = std::getenv("TMPDIR");
  std::string pattern =
      std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/vkdos-XXXXXX";
  if (::mkdtemp(pattern.data()) == nullptr) Fail("mkdtemp", pattern);
  root_ = pattern;
  ::chmod(root_.c_str(), 0755);  // tests that give up root still reach it
}

HostTree::~HostTree() {
  const int fd = ::open(root_.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
  if (fd >= 0) {
    RemoveBelow(fd);
    ::close(fd);
  }
  ::rmdir(root_.c_str());
}

std::string HostTree::Path(std::string_view relative) const {
  return relative.empty() ? root_ : root_ + "/" + std::string(relative);
}

void HostTree::MakeParents(std::string_view relative) {
  for (std::size_t slash = relative.find('/'); slash != std::string_view::npos;
       slash = relative.find('/', slash + 1)) {
    const std::string dir = Path(relative.substr(0, slash));
    if (::mkdir(dir.c_str(), 0755) != 0 && errno != EEXIST) Fail("mkdir", dir);
  }
}

void HostTree::File(std::string_view relative, std::string_view content, mode_t mode) {
  MakeParents(relative);
  const std::string path = Path(relative);
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) Fail("create", path);
  if (::write(fd, content.data(), content.size()) != static_cast<ssize_t>(content.size())) {
    Fail("write", path);
  }
  ::fchmod(fd, mode);
  ::close(fd);
}

void HostTree::Dir(std::string_view relative) {
  MakeParents(std::string(relative) + "/");
}

void HostTree::Symlink(std::string_view relative, std::string_view target) {
  MakeParents(relative);
  if (::symlink(std::string(target).c_str(), Path(relative).c_str()) != 0) {
    Fail("symlink", Path(relative));
  }
}

void HostTree::Fifo(std::string_view relative) {
  MakeParents(relative);
  if (::mkfifo(Path(relative).c_str(), 0644) != 0) Fail("mkfifo", Path(relative));
}

void HostTree::Remove(std::string_view relative) {
  if (::remove(Path(relative).c_str()) != 0) Fail("remove", Path(relative));
}

bool HostTree::Exists(std::string_view relative) const {
  struct stat st {};
  return ::lstat(Path(relative).c_str(), &st) == 0;
}

std::string HostTree::Read(std::string_view relative) const {
  std::string content;
  const int fd = ::open(Path(relative).c_str(), O_RDONLY | O_NONBLOCK);
  if (fd < 0) return content;
  char chunk[4096];
  for (ssize_t got; (got = ::read(fd, chunk, sizeof chunk)) > 0;) {
    content.append(chunk, static_cast<std::size_t>(got));
  }
  ::close(fd);
  return content;
}

mode_t HostTree::Mode(std::string_view relative) const {
  struct stat st {};
  ::lstat(Path(relative).c_str(), &st);
  return st.st_mode & 07777;
}

Config ConfigOn(const HostTree& tree) {
  Config config;
  config.drives = DriveMapWith({{'C', tree.root()}});
  config.hostWorkingDirectory = tree.root();
  config.hostExecutable = tree.Path("VESKARO");
  return config;
}

Config ConfigOn(const HostTree& c, const HostTree& d) {
  Config config = ConfigOn(c);
  config.drives = DriveMapWith({{'C', c.root()}, {'D', d.root()}});
  return config;
}

std::vector<std::string> Find(Dos& dos, std::string_view pattern, uint8_t mask,
                              bool withAttributes) {
  std::vector<std::string> found;
  FindRecord record;
  for (bool more = dos.FindFirst(pattern, mask, record); more; more = dos.FindNext(record)) {
    std::string line = record.name;
    if (withAttributes) {
      char hex[8];
      std::snprintf(hex, sizeof hex, " %02X", record.attr);
      line += hex;
    }
    found.push_back(line);
  }
  return found;
}

void LetClockTick() {
  ::usleep(20 * 1000);
}

int RunAsNobody(const std::function<int()>& body) {
  const pid_t pid = ::fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    constexpr uid_t kNobody = 65534;
    if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) {
      ::_exit(255);
    }
    ::_exit(body() & 0xFF);
  }
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  const int code = WEXITSTATUS(status);
  return code == 255 ? -1 : code;
}

}  // namespace vk::dos::test
