/*
 * Turns a journal line into open descriptors and a trash folder, or a reason why not. Check tests
 * the line's text first, then opens the file's old directory and compares its identity, then looks
 * for the trash folder among those it works out itself. The directory, its top directory and the
 * trash folders are cached between lines, and a Place only borrows them. InfoOf and RemoveInfo
 * work on a Place that Check has filled.
 */
#include "host/records/trashed_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "hostfs/host_stat.h"
#include "hostfs/trash_info.h"

namespace vk::host {

namespace {

using hostfs::UniqueFd;

// The largest info file read: a path of the host's longest, encoded, with room to spare.
constexpr off_t kMaxInfoFile = 64 * 1024;

// A directory by its absolute path, reached name by name from the root without following a
// symlink; the errno when it cannot be (ENOTDIR for a symlink on the way).
int OpenDirectory(const std::string& path, UniqueFd& out) {
  // O_PATH is enough to walk through and stat a directory, and needs no read permission on it.
  UniqueFd at(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (!at.valid()) return errno;
  std::size_t pos = 1;
  while (pos < path.size()) {
    const std::size_t end = std::min(path.find('/', pos), path.size());
    const std::string name = path.substr(pos, end - pos);
    pos = end + 1;
    // O_NOFOLLOW covers just the last component of a path, which is why each name is opened on its
    // own.
    UniqueFd next(::openat(at.get(), name.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!next.valid()) return errno == ELOOP ? ENOTDIR : errno;
    at = std::move(next);
  }
  out = std::move(at);
  return 0;
}

std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The separator is tested so that a shared prefix is not enough: `/srv/data2/x` starts with
// `/srv/data`, but has `2` at index 9 and lies outside. The root itself is not inside either.
bool Inside(const std::string& path, const std::string& root) {
  if (root == "/") return path.size() > 1;
  return path.size() > root.size() + 1 && path.compare(0, root.size(), root) == 0 &&
         path[root.size()] == '/';
}

}  // namespace

bool PlainName(const std::string& name) {
  // The length 2 keeps the NUL in the set; without it the literal would end at the slash.
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of(std::string("/\0", 2)) == std::string::npos;
}

bool PlainAbsolutePath(const std::string& path) {
  if (path.empty() || path.front() != '/' || path.find('\0') != std::string::npos) return false;
  if (path == "/") return true;
  std::size_t pos = 1;
  // With `<=` a trailing slash is caught: `/a/` comes round once more at 3, finds an empty name
  // and is refused, while `/a` leaves the loop at 3, beyond its size of 2.
  while (pos <= path.size()) {
    const std::size_t end = std::min(path.find('/', pos), path.size());
    if (!PlainName(path.substr(pos, end - pos))) return false;
    pos = end + 1;
  }
  return true;
}

TrashedFiles::TrashedFiles(std::string homeTrash, uid_t uid)
    : homeTrash_(std::move(homeTrash)), uid_(uid) {}

bool TrashedFiles::OpenDirectoryOf(const JournalEntry& entry, std::string& why) {
  const std::string dirPath = DirectoryOf(entry.path);
  // An invalid `dir_` means the last attempt failed, so the same path is tried again.
  if (dirPath != dirPath_ || !dir_.valid()) {
    dir_.Reset();
    // The top directory was found from the old directory and may not hold for the new one. The
    // trash folders stay, being kept by their own paths.
    top_.Reset();
    topPath_.clear();
    dirPath_ = dirPath;
    if (const int e = OpenDirectory(dirPath, dir_)) {
      why = e == ENOENT ? "its directory is gone" : "its directory is no longer the one it was";
      return false;
    }
  }
  hostfs::HostStat st;
  // Compared for every line, even with the directory still open, since two lines may give one path
  // but different identities.
  if (hostfs::StatFd(dir_.get(), st) != 0 || !st.id.SameAs(entry.dirId)) {
    why = "its directory is no longer the one it was";
    return false;
  }
  return true;
}

hostfs::TrashFolder* TrashedFiles::FolderFor(const JournalEntry& entry, std::string& why) {
  // The home trash, for a file on its file system.
  std::string homeWhy;
  if (!homeTrash_.empty()) {
    // A refused folder is remembered too: later lines get the stored reason without another
    // attempt.
    auto [it, added] = folders_.try_emplace(homeTrash_);
    if (added) {
      auto folder = std::make_unique<hostfs::TrashFolder>();
      if (hostfs::OpenHomeTrash(homeTrash_, uid_, hostfs::TrashMaking::kOpenOnly, *folder,
                                it->second.why) == 0) {
        it->second.folder = std::move(folder);
      }
    }
    hostfs::TrashFolder* home = it->second.folder.get();
    if (home != nullptr && home->realPath == entry.folder) {
      // A file is renamed only within one file system, so a device that differs from the file's
      // rules this folder out.
      if (home->id.dev == entry.id.dev) return home;
      why = "its trash folder " + entry.folder + " is on another file system than the file was";
      return nullptr;
    }
    // An unopened home trash has no real path to compare, so only its configured path can be
    // matched; other folders go on to the top directory.
    if (home == nullptr && (entry.folder == homeTrash_)) {
      why = it->second.why;
      return nullptr;
    }
  }
  // A trash at the top directory of the path's file system.
  if (!top_.valid() && hostfs::FindTopDirectory(dir_.get(), dirPath_, top_, topPath_) != 0) {
    why = "the top directory of its file system cannot be found";
    return nullptr;
  }
  for (const hostfs::TopTrash which : {hostfs::TopTrash::kShared, hostfs::TopTrash::kOwn}) {
    // The journal's folder is only compared with a path worked out here, never opened on its own
    // word.
    if (hostfs::TopTrashPath(topPath_, uid_, which) != entry.folder) continue;
    auto [it, added] = folders_.try_emplace(entry.folder);
    if (added) {
      auto folder = std::make_unique<hostfs::TrashFolder>();
      if (hostfs::OpenTopTrashOf(top_.get(), topPath_, uid_, which, hostfs::TrashMaking::kOpenOnly,
                                 *folder, it->second.why) == 0) {
        it->second.folder = std::move(folder);
      }
    }
    if (it->second.folder == nullptr) why = it->second.why;
    return it->second.folder.get();
  }
  why = "its trash folder " + entry.folder + " is none that veskaro would use for it";
  return nullptr;
}

bool TrashedFiles::Check(const JournalEntry& entry, Place& place, std::string& why) {
  if (!entry.malformed.empty()) {
    why = "its journal line is malformed: " + entry.malformed;
    return false;
  }
  if (!PlainName(entry.name)) {
    why = "its name in the trash is no plain file name";
    return false;
  }
  if (!PlainAbsolutePath(entry.path) || !PlainAbsolutePath(entry.driveRoot) ||
      !PlainAbsolutePath(entry.folder)) {
    why = "its journal line names no plain absolute path";
    return false;
  }
  if (!Inside(entry.path, entry.driveRoot)) {
    why = std::string("it lies outside its drive ") + entry.driveLetter + ": (" + entry.driveRoot +
          ")";
    return false;
  }
  if (!OpenDirectoryOf(entry, why)) return false;
  hostfs::TrashFolder* folder = FolderFor(entry, why);
  if (folder == nullptr) return false;
  // Borrowed: the descriptor is closed once a line from another directory is checked, so a Place
  // must be used before the next Check.
  place.dirFd = dir_.get();
  // Never empty, as Inside has ruled out the bare root and PlainAbsolutePath a trailing slash.
  place.name = entry.path.substr(entry.path.rfind('/') + 1);
  place.folder = folder;
  return true;
}

TrashedFiles::Info TrashedFiles::InfoOf(const Place& place, const JournalEntry& entry) const {
  const std::string infoName = entry.name + ".trashinfo";
  // O_NONBLOCK keeps a pipe of this name from blocking the open; the fstat below then turns it
  // away.
  UniqueFd fd(::openat(place.folder->info.get(), infoName.c_str(),
                       O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (!fd.valid()) return errno == ENOENT ? Info::kMissing : Info::kOtherPlace;
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > kMaxInfoFile) {
    return Info::kOtherPlace;
  }
  std::string text(static_cast<std::size_t>(st.st_size), '\0');
  const ssize_t n = ::pread(fd.get(), text.data(), text.size(), 0);
  // A file that shrank since the fstat gives a short read and is not judged by half its text.
  if (n != st.st_size) return Info::kOtherPlace;
  const std::string expected = hostfs::InfoPath(place.folder->topDirectory, entry.path);
  std::string path;
  if (hostfs::InfoPathOf(text, path)) return path == expected ? Info::kAgrees : Info::kOtherPlace;
  const std::string written = hostfs::TrashInfoText(expected, "");
  // The text must be a beginning of what would be written for this path; an empty file that yields
  // no path therefore counts as cut off, and a longer or different text does not.
  return written.compare(0, text.size(), text) == 0 ? Info::kCutOff : Info::kOtherPlace;
}

// Goes by name without looking at the content, so InfoOf has to be asked first. The result is
// dropped, and a file already gone is no error.
void TrashedFiles::RemoveInfo(const Place& place, const JournalEntry& entry) const {
  ::unlinkat(place.folder->info.get(), (entry.name + ".trashinfo").c_str(), 0);
}

}  // namespace vk::host
