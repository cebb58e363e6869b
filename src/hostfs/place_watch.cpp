#include "hostfs/place_watch.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

namespace vk::hostfs {

namespace {

// What may change which directory a name in a watched directory holds.
constexpr uint32_t kWatched =
    IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;
constexpr std::size_t kEventBytes = 64 * 1024;
// Taking a watch away costs the host more than keeping it: the watches of directories left
// behind stay until this many were set, and then all go at once with a new instance.
constexpr std::size_t kMostWatches = 8192;

}  // namespace

bool PlaceWatch::Start() {
  started_ = true;
  if (!wanted_) return false;
  events_.Reset(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
  if (!mounts_.valid()) mounts_.Reset(::open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC));
  watches_ = 0;
  for (Level& level : levels_) level.wd = -1;
  proven_ = 0;
  usable_ = events_.valid() && mounts_.valid();
  if (!usable_) {
    events_.Reset();
    mounts_.Reset();
  }
  buffer_.resize(kEventBytes);
  // A watch is set most cheaply on the working directory; that it can be gone back to is made
  // sure once.
  if (usable_ && !cwd_.valid()) {
    cwd_.Reset(::open(".", O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (cwd_.valid() && ::fchdir(cwd_.get()) != 0) cwd_.Reset();
  }
  return usable_;
}

int PlaceWatch::Watch(int fd) {
  // From within the directory its name is "."; by its descriptor it is reached through /proc,
  // which costs the host many times more.
  if (cwd_.valid() && ::fchdir(fd) == 0) {
    const int wd = ::inotify_add_watch(events_.get(), ".", kWatched);
    if (::fchdir(cwd_.get()) == 0) return wd;
    // The way back is closed: no watch from within any more, and the working directory stays
    // where it is rather than anywhere in a drive.
    cwd_.Reset();
    if (::chdir("/") != 0) return -1;
    return wd;
  }
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  return ::inotify_add_watch(events_.get(), self.c_str(), kWatched);
}

void PlaceWatch::Drain() {
  struct pollfd fds[2] = {{events_.get(), POLLIN, 0}, {mounts_.get(), POLLPRI, 0}};
  if (::poll(fds, 2, 0) <= 0) return;
  // Any mount or unmount may cover a directory on the way.
  if ((fds[1].revents & (POLLPRI | POLLERR)) != 0) proven_ = 0;
  if ((fds[0].revents & POLLIN) == 0) return;
  for (;;) {
    const ssize_t got = ::read(events_.get(), buffer_.data(), buffer_.size());
    if (got <= 0) break;
    for (ssize_t offset = 0; offset < got;) {
      struct inotify_event event;
      std::memcpy(&event, buffer_.data() + offset, sizeof event);
      const char* name = buffer_.data() + offset + sizeof event;
      offset += static_cast<ssize_t>(sizeof event + event.len);
      if ((event.mask & IN_Q_OVERFLOW) != 0) {
        proven_ = 0;
        continue;
      }
      for (std::size_t i = 0; i < levels_.size(); ++i) {
        if (levels_[i].wd != event.wd) continue;
        if ((event.mask & IN_IGNORED) != 0) levels_[i].wd = -1;  // the host took the watch away
        if ((event.mask & (IN_IGNORED | IN_DELETE_SELF | IN_MOVE_SELF)) != 0) {
          proven_ = std::min(proven_, i == 0 ? 0 : i - 1);
        } else if (event.len > 0 && i + 1 < levels_.size() &&
                   levels_[i + 1].node->hostName == name) {
          proven_ = std::min(proven_, i);
        }
        break;
      }
    }
  }
}

int PlaceWatch::Holds(DirTree& tree, HostDir& dir, const std::vector<Identity>& path) {
  if (!started_) Start();
  if (!usable_) return tree.Reaches(dir, path);
  chain_.clear();
  for (HostDir* n = &dir; n != nullptr; n = n->parent) {
    if (n->detached) return ESTALE;
    chain_.push_back(n);
  }
  std::reverse(chain_.begin(), chain_.end());
  if (!chain_.front()->isRoot || path.size() != chain_.size()) return ESTALE;

  Drain();
  // The levels this directory shares with the one proven last stay proven.
  std::size_t shared = 0;
  while (shared < levels_.size() && shared < chain_.size() &&
         levels_[shared].node.get() == chain_[shared] &&
         levels_[shared].node->id.SameAs(path[shared])) {
    ++shared;
  }
  // A shared directory still watches for the entry that leads on, whichever it is now.
  proven_ = std::min(proven_, shared == 0 ? 0 : shared - 1);
  levels_.resize(shared);
  if (watches_ >= kMostWatches) Start();
  for (std::size_t k = shared; k < chain_.size(); ++k) {
    levels_.push_back({tree.Share(*chain_[k]), -1});
    if (levels_.back().node == nullptr) return ESTALE;
  }

  for (std::size_t i = proven_ + 1; i < levels_.size(); ++i) {
    HostDir& parent = *levels_[i - 1].node;
    if (const int error = tree.EnsureOpen(parent)) return error;
    if (!parent.id.SameAs(path[i - 1])) return ESTALE;
    if (levels_[i - 1].wd < 0) {
      // The watch stands before the look, so that any change after the look is told.
      levels_[i - 1].wd = Watch(parent.fd.get());
      ++watches_;
      if (levels_[i - 1].wd < 0) {
        levels_.resize(i - 1);
        proven_ = std::min(proven_, i - 1);
        return tree.Reaches(dir, path);
      }
    }
    if (const int error = tree.StillHolds(parent, *levels_[i].node, path[i])) return error;
    proven_ = i;
  }
  if (const int error = tree.EnsureOpen(dir)) return error;
  return dir.id.SameAs(path.back()) ? 0 : ESTALE;
}

}  // namespace vk::hostfs
