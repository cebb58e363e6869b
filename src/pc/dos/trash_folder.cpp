#include "pc/dos/trash_folder.h"

#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "pc/dos/host_stat.h"

namespace vk::dos {

namespace {

constexpr mode_t kPrivate = 0700;

std::string Parent(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos || slash == 0) return "/";
  return path.substr(0, slash);
}

std::string Join(const std::string& dir, const std::string& name) {
  return dir.back() == '/' ? dir + name : dir + "/" + name;
}

// A folder of the trash below `parentFd`, made when `make` and missing; never a symlink. 0 or
// the errno.
int OpenFolder(int parentFd, const char* name, bool make, UniqueFd& out) {
  if (make && ::mkdirat(parentFd, name, kPrivate) != 0 && errno != EEXIST) return errno;
  out.Reset(::openat(parentFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY));
  if (!out.valid()) return errno == ELOOP ? ENOTDIR : errno;
  return 0;
}

// files/ and info/ of a trash folder open at `folderFd`.
int OpenContents(UniqueFd folderFd, const std::string& realPath, TrashFolder& out) {
  HostStat st;
  if (const int e = StatFd(folderFd.get(), st)) return e;
  if (const int e = OpenFolder(folderFd.get(), "files", true, out.files)) return e;
  if (const int e = OpenFolder(folderFd.get(), "info", true, out.info)) return e;
  out.realPath = realPath;
  out.id = st.id;
  return 0;
}

// The user's own folder: a directory owned by `uid`.
bool OwnedBy(int fd, uid_t uid) {
  struct stat st {};
  return ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == uid;
}

// Makes the folders of `path` that are missing, the new ones for the user alone.
void MakeFolders(const std::string& path) {
  for (std::size_t slash = path.find('/', 1); slash != std::string::npos;
       slash = path.find('/', slash + 1)) {
    ::mkdir(path.substr(0, slash).c_str(), kPrivate);
  }
  ::mkdir(path.c_str(), kPrivate);
}

// The real path of the directory open at `fd`, as the kernel names it; empty when it cannot.
std::string RealPathOf(int fd) {
  char buffer[PATH_MAX + 1];
  const std::string link = "/proc/self/fd/" + std::to_string(fd);
  const ssize_t length = ::readlink(link.c_str(), buffer, sizeof buffer - 1);
  if (length <= 0 || buffer[0] != '/') return {};
  return std::string(buffer, static_cast<std::size_t>(length));
}

}  // namespace

int RenameNoReplace(int fromFd, const char* from, int toFd, const char* to) {
  if (::renameat2(fromFd, from, toFd, to, RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
  HostStat st;
  const int e = StatAt(toFd, to, st);
  if (e == 0) return EEXIST;
  if (e != ENOENT) return e;
  return ::renameat(fromFd, from, toFd, to) == 0 ? 0 : errno;
}

int HomeTrashDevice(const std::string& path, uint64_t& dev) {
  for (std::string at = path;; at = Parent(at)) {
    UniqueFd fd(::open(at.c_str(), O_PATH | O_CLOEXEC));
    if (fd.valid()) {
      HostStat st;
      if (const int e = StatFd(fd.get(), st)) return e;
      dev = st.id.dev;
      return 0;
    }
    if (errno != ENOENT || at == "/") return errno;
  }
}

int OpenHomeTrash(const std::string& path, TrashFolder& out) {
  if (path.empty() || path.front() != '/') return EINVAL;
  const std::string parent = Parent(path);
  const std::string name = path.substr(path.rfind('/') + 1);
  MakeFolders(parent);
  UniqueFd parentFd(::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOCTTY));
  if (!parentFd.valid()) return errno;
  UniqueFd folder;
  if (const int e = OpenFolder(parentFd.get(), name.c_str(), true, folder)) return e;
  const std::string realPath = RealPathOf(folder.get());
  out.topDirectory.clear();
  return OpenContents(std::move(folder), realPath.empty() ? path : realPath, out);
}

int FindTopDirectory(int dirFd, const std::string& hostPath, UniqueFd& top, std::string& topPath) {
  UniqueFd at(::openat(dirFd, ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (!at.valid()) return errno;
  std::string path = hostPath;
  for (;;) {
    HostStat st;
    if (const int e = StatFd(at.get(), st)) return e;
    if (st.mountRootKnown && st.mountRoot) break;
    UniqueFd up(::openat(at.get(), "..", O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!up.valid()) return errno;
    HostStat above;
    if (const int e = StatFd(up.get(), above)) return e;
    // The root of all, or (where the kernel does not tell mount roots) another file system
    // above: this is the top.
    if (above.id.SameAs(st.id) || above.id.dev != st.id.dev) break;
    at = std::move(up);
    path = Parent(path);
  }
  top = std::move(at);
  topPath = path;
  return 0;
}

int OpenTopTrash(int topFd, const std::string& topPath, uid_t uid, TrashFolder& out) {
  const std::string uidText = std::to_string(uid);
  out.topDirectory = topPath;
  // The administrator's shared .Trash, when it passes the checks: a directory, no symlink,
  // sticky.
  HostStat shared;
  if (StatAt(topFd, ".Trash", shared) == 0 && IsDirectory(shared) && (shared.mode & S_ISVTX) != 0) {
    UniqueFd sharedFd;
    UniqueFd own;
    if (OpenFolder(topFd, ".Trash", false, sharedFd) == 0 &&
        OpenFolder(sharedFd.get(), uidText.c_str(), true, own) == 0 && OwnedBy(own.get(), uid)) {
      return OpenContents(std::move(own), Join(Join(topPath, ".Trash"), uidText), out);
    }
  }
  const std::string name = ".Trash-" + uidText;
  UniqueFd own;
  if (const int e = OpenFolder(topFd, name.c_str(), true, own)) return e;
  if (!OwnedBy(own.get(), uid)) return EPERM;
  return OpenContents(std::move(own), Join(topPath, name), out);
}

}  // namespace vk::dos
