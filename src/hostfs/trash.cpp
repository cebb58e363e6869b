#include "hostfs/trash.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

#include "hostfs/trash_info.h"

namespace vk::hostfs {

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

// Whether the directory at `dirPath` is the trash folder at `folderPath` or lies inside it.
bool Inside(std::string_view dirPath, std::string_view folderPath) {
  return dirPath.compare(0, folderPath.size(), folderPath) == 0 &&
         (dirPath.size() == folderPath.size() || dirPath[folderPath.size()] == '/');
}

}  // namespace

Trash::Trash(std::string homeTrash, RemovalSink* sink)
    : homePath_(std::move(homeTrash)), uid_(::getuid()), sink_(sink) {}

bool Trash::OnHomeDevice(uint64_t dev) {
  if (homePath_.empty()) return false;
  if (!homeDevKnown_) {
    if (HomeTrashDevice(homePath_, homeDev_) != 0) return false;
    homeDevKnown_ = true;
  }
  return dev == homeDev_;
}

TrashFolder* Trash::Home(std::string& why) {
  if (home_ == nullptr) {
    auto folder = std::make_unique<TrashFolder>();
    if (OpenHomeTrash(homePath_, uid_, TrashMaking::kMake, *folder, why) != 0) return nullptr;
    home_ = std::move(folder);
  }
  return home_.get();
}

TrashFolder* Trash::Top(HostDir& dir, std::string& why) {
  HostDir* root = &dir;
  while (!root->isRoot && root->parent != nullptr) root = root->parent;
  if (!root->isRoot || !root->fd.valid()) {
    why = "the top directory of its file system cannot be found";
    return nullptr;
  }
  std::unique_ptr<TrashFolder>& folder = tops_[root->drive];
  if (folder == nullptr) {
    UniqueFd top;
    std::string topPath;
    if (const int e = FindTopDirectory(root->fd.get(), root->drive->hostRoot, top, topPath)) {
      why =
          "the top directory of its file system cannot be found: " + std::string(std::strerror(e));
      return nullptr;
    }
    auto opened = std::make_unique<TrashFolder>();
    if (OpenTopTrash(top.get(), topPath, uid_, TrashMaking::kMake, *opened, why) != 0) {
      return nullptr;
    }
    folder = std::move(opened);
  }
  return folder.get();
}

void Trash::Forget(bool home, const HostDir& dir) {
  if (home) {
    home_.reset();
  } else {
    tops_.erase(dir.drive);
  }
}

int Trash::Move(HostDir& dir, const char* entryName, const HostStat& st, std::string_view dirPath,
                Removal& removal) {
  const std::string name(entryName);
  // The home trash for an entry on its file system, the file system's own trash for any other,
  // and for one on another mount of the home trash's file system, which no rename reaches.
  int error = EXDEV;
  std::string why;
  for (const bool home : {true, false}) {
    if (home && !OnHomeDevice(st.id.dev)) continue;
    for (int attempt = 0; attempt < 2; ++attempt) {
      TrashFolder* folder = home ? Home(why) : Top(dir, why);
      if (folder == nullptr) {
        error = EACCES;
        break;
      }
      // Checked before each use: someone may have opened it to others since.
      if (CheckTrashFolder(*folder, uid_, why) != 0) {
        Forget(home, dir);
        error = EACCES;
        break;
      }
      // An entry of the trash itself is not the run's to move about in it.
      if (Inside(dirPath, folder->realPath)) {
        why = "it lies in the trash folder " + folder->realPath;
        error = EACCES;
        break;
      }
      error = MoveInto(*folder, dir, name, removal, why);
      if (error != ENOTDIR) break;
      // The trash folder was removed meanwhile: it is made again, once.
      Forget(home, dir);
    }
    if (error != EXDEV) break;
  }
  if (error != 0) {
    removal.trashFolder.clear();
    removal.trashName.clear();
    if (!why.empty() && sink_ != nullptr) sink_->Refused(removal, why);
    return error;
  }
  removal.trashed = true;
  return 0;
}

int Trash::MoveInto(TrashFolder& folder, HostDir& dir, const std::string& name, Removal& removal,
                    std::string& why) {
  const std::string info =
      TrashInfoText(InfoPath(folder.topDirectory, removal.hostPath), TrashDate(std::time(nullptr)));
  for (uint32_t n = 1; n <= kMaxAttempts; ++n) {
    const std::string candidate = TrashName(name, n);
    const std::string infoName = candidate + ".trashinfo";
    // A name taken in files/ or info/ is passed over before the move is announced.
    HostStat taken;
    if (StatAt(folder.info.get(), infoName.c_str(), taken) != ENOENT ||
        StatAt(folder.files.get(), candidate.c_str(), taken) != ENOENT) {
      continue;
    }
    removal.trashFolder = folder.realPath;
    removal.trashName = candidate;
    if (sink_ != nullptr && !sink_->Trashing(removal)) {
      why = "the journal of the run cannot be written";
      return EIO;
    }
    const auto notMoved = [&](int code) {
      if (sink_ != nullptr) sink_->NotTrashed(removal);
      return code;
    };
    UniqueFd fd(::openat(folder.info.get(), infoName.c_str(),
                         O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!fd.valid()) {
      const int e = errno;
      notMoved(0);
      if (e == EEXIST) continue;
      return e == ENOENT ? ENOTDIR : e;
    }
    const bool written = WriteAll(fd.get(), info);
    const bool closed = ::close(fd.Release()) == 0;
    if (!written || !closed) {
      ::unlinkat(folder.info.get(), infoName.c_str(), 0);
      why = "its info file cannot be written in " + folder.realPath;
      return notMoved(EIO);
    }
    const int err =
        RenameNoReplace(dir.fd.get(), name.c_str(), folder.files.get(), candidate.c_str());
    if (err == 0) {
      // Someone may have put another entry under the name between the look and the move: it
      // goes back, and the move did not happen.
      HostStat moved;
      if (StatAt(folder.files.get(), candidate.c_str(), moved) != 0 ||
          !moved.id.SameAs(removal.id)) {
        // Only once it is back does its info file go; an entry that cannot be put back keeps
        // it, so that the trash tools can still restore it to where it came from.
        if (RenameNoReplace(folder.files.get(), candidate.c_str(), dir.fd.get(), name.c_str()) ==
            0) {
          ::unlinkat(folder.info.get(), infoName.c_str(), 0);
        } else {
          why = "another entry took its place and stays in " + folder.realPath + " as " + candidate;
        }
        return notMoved(EACCES);
      }
      return 0;
    }
    ::unlinkat(folder.info.get(), infoName.c_str(), 0);
    notMoved(0);
    if (err == EEXIST) continue;  // files/ holds the name without an info file
    if (err == EXDEV) return EXDEV;
    if (err == ENOENT) {
      // Either the entry is gone, or the trash's files/ is.
      HostStat here;
      return StatAt(dir.fd.get(), name.c_str(), here) == ENOENT ? ENOENT : ENOTDIR;
    }
    why = "it cannot be moved into " + folder.realPath + ": " + std::strerror(err);
    return err;
  }
  why = "no free name for it in " + folder.realPath;
  return EACCES;
}

}  // namespace vk::hostfs
