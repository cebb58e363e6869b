/*
 * Finds, makes and opens a user's trash folders and hands them on as open descriptors in a
 * TrashFolder. OpenHomeTrash and OpenTopTrashOf each reach their folder in their own way, then
 * both pass it to OpenContents, which opens files/ and info/ below it and fills in the result.
 * OpenPrivate opens a folder first and then checks the descriptor it got, so that the folder
 * checked is the folder used. CheckTrashFolder repeats those checks later on the same descriptors.
 */
#include "hostfs/trash_folder.h"

#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "hostfs/host_stat.h"
#include "hostfs/users_alone.h"

namespace vk::hostfs {

namespace {

// With no bits for group or others, a folder made here meets the write test of CheckUsersAlone.
constexpr mode_t kPrivate = 0700;

// "/a/b" gives "/a", and "/a" gives "/". The parent of "/" is "/" itself, so a loop that climbs
// with this must test for "/" to end.
std::string Parent(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos || slash == 0) return "/";
  return path.substr(0, slash);
}

// `dir` must not be empty, since its last character is read. The test keeps a top directory of "/"
// from giving "//.Trash".
std::string Join(const std::string& dir, const std::string& name) {
  return dir.back() == '/' ? dir + name : dir + "/" + name;
}

// The folder open at `fd` (`path`) is the user's alone.
int CheckPrivate(int fd, const std::string& path, uid_t uid, std::string& why) {
  return CheckUsersAlone(fd, EntryKind::kFolder, uid, "the trash folder " + path, why);
}

// A folder of the trash below `parentFd`, made when `making` says so and missing; never a
// symlink. 0, or the errno and the reason.
int OpenFolder(int parentFd, const char* name, const std::string& path, TrashMaking making,
               UniqueFd& out, std::string& why) {
  // EEXIST is no failure: whatever holds the name already is judged by the open below and, for a
  // private folder, by the check after it.
  if (making == TrashMaking::kMake && ::mkdirat(parentFd, name, kPrivate) != 0 && errno != EEXIST) {
    const int e = errno;
    why = "cannot make the trash folder " + path + ": " + std::strerror(e);
    return e;
  }
  out.Reset(::openat(parentFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY));
  if (out.valid()) return 0;
  // Kept before StatAt, which may change errno.
  const int e = errno;
  HostStat st;
  // With O_DIRECTORY a symlink gives ENOTDIR, as a file does.
  if (e == ELOOP || (e == ENOTDIR && StatAt(parentFd, name, st) == 0 && IsSymlink(st))) {
    why = "the trash folder " + path + " is a symbolic link";
    // A symlink is reported as ENOTDIR even when the open said ELOOP, so callers see one errno for
    // it.
    return ENOTDIR;
  }
  if (e == ENOTDIR) {
    why = "the trash folder " + path + " is no folder";
  } else if (e == ENOENT) {
    why = "there is no trash folder " + path;
  } else {
    why = "cannot open the trash folder " + path + ": " + std::strerror(e);
  }
  return e;
}

// A folder of the trash that must be the user's alone.
int OpenPrivate(int parentFd, const char* name, const std::string& path, uid_t uid,
                TrashMaking making, UniqueFd& out, std::string& why) {
  if (const int e = OpenFolder(parentFd, name, path, making, out, why)) return e;
  if (const int e = CheckPrivate(out.get(), path, uid, why)) {
    // A folder that failed its check is closed, so that no caller can go on with it.
    out.Reset();
    return e;
  }
  return 0;
}

// files/ and info/ of the trash folder open at `folder` (`realPath`).
int OpenContents(UniqueFd folder, const std::string& realPath, uid_t uid, TrashMaking making,
                 TrashFolder& out, std::string& why) {
  HostStat st;
  if (const int e = StatFd(folder.get(), st)) {
    why = "cannot look at the trash folder " + realPath + ": " + std::strerror(e);
    return e;
  }
  if (const int e = OpenPrivate(folder.get(), "files", Join(realPath, "files"), uid, making,
                                out.files, why)) {
    return e;
  }
  if (const int e =
          OpenPrivate(folder.get(), "info", Join(realPath, "info"), uid, making, out.info, why)) {
    return e;
  }
  // These are set only when both subfolders are open. A failure above can still leave `files` open
  // in `out`, so `out` must be emptied before another try.
  out.realPath = realPath;
  out.id = st.id;
  // Moved last, because the opens above still need the descriptor that `folder` holds.
  out.folder = std::move(folder);
  return 0;
}

// Makes the folders of `path` that are missing, the new ones for the user alone.
void MakeFolders(const std::string& path) {
  // For "/home/u/x" this makes "/home", "/home/u" and, after the loop, the whole path. Results are
  // not looked at: a folder that exists gives EEXIST, and a real failure shows when OpenHomeTrash
  // opens the parent.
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
  // readlink writes no terminating NUL, so the string is built from the length it returns. Without
  // /proc it fails, and OpenHomeTrash keeps the configured path.
  const ssize_t length = ::readlink(link.c_str(), buffer, sizeof buffer - 1);
  if (length <= 0 || buffer[0] != '/') return {};
  return std::string(buffer, static_cast<std::size_t>(length));
}

}  // namespace

int RenameNoReplace(int fromFd, const char* from, int toFd, const char* to) {
  if (::renameat2(fromFd, from, toFd, to, RENAME_NOREPLACE) == 0) return 0;
  // EINVAL and ENOSYS can mean that the file system or the kernel does not know the flag. Other
  // errors, such as EEXIST and EXDEV, are final and go to the caller.
  if (errno != EINVAL && errno != ENOSYS) return errno;
  HostStat st;
  const int e = StatAt(toFd, to, st);
  if (e == 0) return EEXIST;
  // Only ENOENT shows that the target is free; after any other error a plain rename might replace
  // an entry.
  if (e != ENOENT) return e;
  return ::renameat(fromFd, from, toFd, to) == 0 ? 0 : errno;
}

int HomeTrashDevice(const std::string& path, uint64_t& dev) {
  // Climbs until something opens: for "/home/u/.local/share/Trash" with only "/home/u" there,
  // three opens give ENOENT and the device of "/home/u" is the answer. An error other than ENOENT
  // ends the climb at once.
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

int OpenHomeTrash(const std::string& path, uid_t uid, TrashMaking making, TrashFolder& out,
                  std::string& why) {
  if (path.empty() || path.front() != '/') {
    why = "there is no home trash (no absolute XDG_DATA_HOME or HOME)";
    return EINVAL;
  }
  const std::string parent = Parent(path);
  const std::string name = path.substr(path.rfind('/') + 1);
  if (making == TrashMaking::kMake) MakeFolders(parent);
  UniqueFd parentFd(::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOCTTY));
  if (!parentFd.valid()) {
    const int e = errno;
    why = "cannot open " + parent + " for the home trash: " + std::strerror(e);
    return e;
  }
  UniqueFd folder;
  if (const int e = OpenPrivate(parentFd.get(), name.c_str(), path, uid, making, folder, why)) {
    return e;
  }
  const std::string realPath = RealPathOf(folder.get());
  // An empty top directory marks the home trash, for which InfoPath leaves paths absolute.
  out.topDirectory.clear();
  return OpenContents(std::move(folder), realPath.empty() ? path : realPath, uid, making, out, why);
}

// Climbs by ".." from the open directory and shortens the path in step: from "/mnt/usb/a/b" with a
// mount at "/mnt/usb" it stops after two steps. `top` and `topPath` are set only on success.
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

// For "/mnt/usb" and uid 1000 the shared one is "/mnt/usb/.Trash/1000", the user's own
// "/mnt/usb/.Trash-1000".
std::string TopTrashPath(const std::string& topPath, uid_t uid, TopTrash which) {
  const std::string uidText = std::to_string(uid);
  return which == TopTrash::kShared ? Join(Join(topPath, ".Trash"), uidText)
                                    : Join(topPath, ".Trash-" + uidText);
}

int OpenTopTrashOf(int topFd, const std::string& topPath, uid_t uid, TopTrash which,
                   TrashMaking making, TrashFolder& out, std::string& why) {
  const std::string uidText = std::to_string(uid);
  const std::string path = TopTrashPath(topPath, uid, which);
  out.topDirectory = topPath;
  UniqueFd own;
  if (which == TopTrash::kShared) {
    // The administrator's shared .Trash: a directory, no symlink, sticky, so that nobody takes
    // another user's folder in it away.
    const std::string sharedPath = Join(topPath, ".Trash");
    UniqueFd shared;
    // Opened only, even under kMake: the shared .Trash itself is never made here, just the user's
    // folder inside it.
    if (const int e =
            OpenFolder(topFd, ".Trash", sharedPath, TrashMaking::kOpenOnly, shared, why)) {
      return e;
    }
    struct stat st {};
    if (::fstat(shared.get(), &st) != 0 || (st.st_mode & S_ISVTX) == 0) {
      why = "the shared trash " + sharedPath + " has no sticky bit";
      return EPERM;
    }
    if (const int e = OpenPrivate(shared.get(), uidText.c_str(), path, uid, making, own, why)) {
      return e;
    }
  } else {
    const std::string name = ".Trash-" + uidText;
    if (const int e = OpenPrivate(topFd, name.c_str(), path, uid, making, own, why)) return e;
  }
  return OpenContents(std::move(own), path, uid, making, out, why);
}

int OpenTopTrash(int topFd, const std::string& topPath, uid_t uid, TrashMaking making,
                 TrashFolder& out, std::string& why) {
  HostStat shared;
  if (StatAt(topFd, ".Trash", shared) == 0 && IsDirectory(shared)) {
    std::string sharedWhy;
    if (OpenTopTrashOf(topFd, topPath, uid, TopTrash::kShared, making, out, sharedWhy) == 0) {
      return 0;
    }
    // Closes what the failed try left open and clears its fields before the second try. The shared
    // folder's reason is dropped.
    out = TrashFolder{};
  }
  return OpenTopTrashOf(topFd, topPath, uid, TopTrash::kOwn, making, out, why);
}

// Looks at the descriptors, not the paths, so a change of owner or mode since the opening is seen;
// the paths serve only the message.
int CheckTrashFolder(const TrashFolder& folder, uid_t uid, std::string& why) {
  // The shared .Trash's folder and the home trash are checked alike: the user's alone.
  if (const int e = CheckPrivate(folder.folder.get(), folder.realPath, uid, why)) return e;
  if (const int e = CheckPrivate(folder.files.get(), Join(folder.realPath, "files"), uid, why)) {
    return e;
  }
  return CheckPrivate(folder.info.get(), Join(folder.realPath, "info"), uid, why);
}

}  // namespace vk::hostfs
