#include "pc/dos/trash.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

#include "pc/dos/dos.h"
#include "pc/dos/trash_info.h"

namespace vk::dos {

namespace {

// Names tried in files/ before the move gives up.
constexpr uint32_t kMaxAttempts = 100000;

bool WriteAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// The original path as the folder's info files write it: absolute in the home trash, relative
// to the top directory in the trash of a file system.
std::string InfoPath(const TrashFolder& folder, const std::string& hostPath) {
  const std::string& top = folder.topDirectory;
  if (top.empty()) return hostPath;
  if (top == "/") return hostPath.substr(1);
  if (hostPath.size() > top.size() && hostPath.compare(0, top.size(), top) == 0 &&
      hostPath[top.size()] == '/') {
    return hostPath.substr(top.size() + 1);
  }
  return hostPath;
}

// Whether the directory at `dirPath` is the trash folder at `folderPath` or lies inside it.
bool Inside(std::string_view dirPath, std::string_view folderPath) {
  return dirPath.compare(0, folderPath.size(), folderPath) == 0 &&
         (dirPath.size() == folderPath.size() || dirPath[folderPath.size()] == '/');
}

}  // namespace

Trash::Trash(std::string homeTrash) : homePath_(std::move(homeTrash)), uid_(::getuid()) {}

bool Trash::OnHomeDevice(uint64_t dev) {
  if (homePath_.empty()) return false;
  if (!homeDevKnown_) {
    if (HomeTrashDevice(homePath_, homeDev_) != 0) return false;
    homeDevKnown_ = true;
  }
  return dev == homeDev_;
}

TrashFolder* Trash::Home() {
  if (home_ == nullptr) {
    auto folder = std::make_unique<TrashFolder>();
    if (OpenHomeTrash(homePath_, *folder) != 0) return nullptr;
    home_ = std::move(folder);
  }
  return home_.get();
}

TrashFolder* Trash::Top(DirNode& dir) {
  DirNode* root = &dir;
  while (!root->isRoot && root->parent != nullptr) root = root->parent;
  if (!root->isRoot || !root->fd.valid()) return nullptr;
  std::unique_ptr<TrashFolder>& folder = tops_[root->drive];
  if (folder == nullptr) {
    UniqueFd top;
    std::string topPath;
    if (FindTopDirectory(root->fd.get(), root->drive->hostRoot, top, topPath) != 0) return nullptr;
    auto opened = std::make_unique<TrashFolder>();
    if (OpenTopTrash(top.get(), topPath, uid_, *opened) != 0) return nullptr;
    folder = std::move(opened);
  }
  return folder.get();
}

int Trash::Move(DirCache& cache, DirNode& dir, uint32_t entry, const HostStat& st,
                std::string_view dirPath, Removal& removal) {
  const std::string name(dir.listing->HostName(dir.listing->at(entry)));
  // The home trash for an entry on its file system, the file system's own trash for any other,
  // and for one on another mount of the home trash's file system, which no rename reaches.
  int error = kNotSameDevice;
  for (const bool home : {true, false}) {
    if (home && !OnHomeDevice(st.id.dev)) continue;
    for (int attempt = 0; attempt < 2; ++attempt) {
      TrashFolder* folder = home ? Home() : Top(dir);
      if (folder == nullptr) return kAccessDenied;
      // An entry of the trash itself is not the run's to move about in it.
      if (Inside(dirPath, folder->realPath)) return kAccessDenied;
      error = MoveInto(*folder, dir, name, st.id, removal.hostPath, removal.trashName);
      if (error == kOk) removal.trashFolder = folder->realPath;
      if (error != kPathNotFound) break;
      // The trash folder was removed meanwhile: it is made again, once.
      if (home) {
        home_.reset();
      } else {
        tops_.erase(dir.drive);
      }
    }
    if (error != kNotSameDevice) break;
  }
  if (error == kFileNotFound) dir.listing->Remove(entry);
  if (error != kOk) return error;
  removal.trashed = true;
  dir.listing->Remove(entry);
  cache.Changed(dir);
  return kOk;
}

int Trash::MoveInto(TrashFolder& folder, DirNode& dir, const std::string& name, const Identity& id,
                    const std::string& hostPath, std::string& trashName) {
  const std::string info = TrashInfoText(InfoPath(folder, hostPath), TrashDate(std::time(nullptr)));
  for (uint32_t n = 1; n <= kMaxAttempts; ++n) {
    const std::string candidate = TrashName(name, n);
    const std::string infoName = candidate + ".trashinfo";
    UniqueFd fd(::openat(folder.info.get(), infoName.c_str(),
                         O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!fd.valid()) {
      if (errno == EEXIST) continue;
      return errno == ENOENT ? kPathNotFound : DosErrorOf(errno, kAccessDenied);
    }
    const bool written = WriteAll(fd.get(), info);
    const bool closed = ::close(fd.Release()) == 0;
    if (!written || !closed) {
      ::unlinkat(folder.info.get(), infoName.c_str(), 0);
      return kWriteFault;
    }
    const int err =
        RenameNoReplace(dir.fd.get(), name.c_str(), folder.files.get(), candidate.c_str());
    if (err == 0) {
      // Someone may have put another entry under the name between the look and the move: it
      // goes back, and the move did not happen.
      HostStat moved;
      if (StatAt(folder.files.get(), candidate.c_str(), moved) != 0 || !moved.id.SameAs(id)) {
        RenameNoReplace(folder.files.get(), candidate.c_str(), dir.fd.get(), name.c_str());
        ::unlinkat(folder.info.get(), infoName.c_str(), 0);
        return kAccessDenied;
      }
      trashName = candidate;
      return kOk;
    }
    ::unlinkat(folder.info.get(), infoName.c_str(), 0);
    if (err == EEXIST) continue;  // files/ holds the name without an info file
    if (err == EXDEV) return kNotSameDevice;
    if (err == ENOENT) {
      // Either the entry is gone, or the trash's files/ is.
      HostStat here;
      return StatAt(dir.fd.get(), name.c_str(), here) == ENOENT ? kFileNotFound : kPathNotFound;
    }
    return DosErrorOf(err, kAccessDenied);
  }
  return kAccessDenied;
}

}  // namespace vk::dos
