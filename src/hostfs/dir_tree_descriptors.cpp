// The directory tree's descriptors: which stay open, for what, and how many (DescriptorState).
#include <fcntl.h>
#include <sys/resource.h>

#include <algorithm>
#include <cerrno>

#include "hostfs/background_close.h"
#include "hostfs/dir_tree.h"
#include "hostfs/read_ahead.h"

namespace vk::hostfs {

namespace {

using State = DescriptorState;

// The most descriptors kept for later searches, and those the process keeps besides them: the
// way to the directory searched last, the recently used ones, those the background closes hold,
// and what everything else may need (the drives' roots, files, the log, the trash folders).
constexpr rlim_t kMostKept = 32768;
constexpr rlim_t kForEverythingElse = 256;
constexpr rlim_t kMostReadAhead = ReadAhead::Limits{}.mostDescriptors;
constexpr rlim_t kReservedDescriptors = DirTree::kMostPinned + DirTree::Limits{}.openDirectories +
                                        BackgroundClose::kMostHeld + kForEverythingElse;

// The changes of state there are. A descriptor opens only from a closed state, with the
// descriptor just opened, and closes only into one.
bool Allowed(State from, State to) {
  switch (from) {
    case State::kClosed:
      return to == State::kRecent || to == State::kPinnedClosed || to == State::kRoot;
    case State::kRecent:
      return to == State::kRecent || to == State::kClosed || to == State::kPinned;
    case State::kKept:
      return to == State::kClosed || to == State::kPinned;
    case State::kPinned:
      return to == State::kPinnedClosed || to == State::kClosed || to == State::kKept ||
             to == State::kRecent;
    case State::kPinnedClosed:
      return to == State::kPinned || to == State::kClosed;
    case State::kRoot:
      return to == State::kClosed;
  }
  return false;
}

}  // namespace

DirTree::Limits DirTree::Limits::ForHost() {
  Limits limits;
  struct rlimit nofile {};
  if (::getrlimit(RLIMIT_NOFILE, &nofile) != 0) return limits;
  // The walk keeps directories open for the searches that follow it: as many as the host lets
  // the process have, less what everything else may need.
  const rlim_t wanted = kMostKept + kReservedDescriptors + kMostReadAhead;
  if (nofile.rlim_cur != RLIM_INFINITY && nofile.rlim_cur < wanted &&
      nofile.rlim_cur < nofile.rlim_max) {
    struct rlimit raised = nofile;
    raised.rlim_cur = nofile.rlim_max == RLIM_INFINITY ? wanted : std::min(wanted, nofile.rlim_max);
    if (::setrlimit(RLIMIT_NOFILE, &raised) == 0) nofile = raised;
  }
  const rlim_t room = nofile.rlim_cur == RLIM_INFINITY ? wanted : nofile.rlim_cur;
  // Reading ahead comes first, with at most half of what the reserve leaves.
  const rlim_t spare = room > kReservedDescriptors ? room - kReservedDescriptors : 0;
  const rlim_t readAhead = std::min(spare / 2, kMostReadAhead);
  limits.readAheadDescriptors = static_cast<std::size_t>(readAhead);
  limits.keptDirectories = static_cast<std::size_t>(std::min(spare - readAhead, kMostKept));
  GrowDescriptorTable(static_cast<int>(std::min(room, wanted)));
  return limits;
}

void GrowDescriptorTable(int descriptors) {
  // The host grows a process's table of descriptors as it needs more, doubling it; in a process
  // with threads each growth waits for every processor to pass a quiescent point (some ten
  // milliseconds), and the thread that opened a directory waits with it. Grown once to the size
  // the budget may need, at the start, it never has to grow during a walk.
  const int probe = ::open("/", O_PATH | O_CLOEXEC);
  if (probe < 0) return;
  // The lowest free descriptor from the highest one needed on: one in use is never touched.
  const int highest = ::fcntl(probe, F_DUPFD_CLOEXEC, descriptors - 1);
  if (highest >= 0) ::close(highest);
  ::close(probe);
}

void DirTree::SetDescriptor(HostDir& node, State to, UniqueFd fd) {
  NodeFd& d = node.fd;
  const State from = d.state_;
  VK_INVARIANT(Allowed(from, to));
  VK_INVARIANT(fd.valid() == (!IsOpen(from) && IsOpen(to)));
  if (from == State::kRecent && to != State::kRecent) recent_.Remove(node);
  if (from != State::kClosed) --counts_[static_cast<std::size_t>(from)];
  if (to != State::kClosed) ++counts_[static_cast<std::size_t>(to)];
  d.state_ = to;
  if (fd.valid()) {
    d.fd_ = std::move(fd);
    node.fdRead = false;
  } else if (!IsOpen(to)) {
    d.fd_.Reset();
  }
  if (to == State::kRecent) {
    recent_.Touch(node);
    while (recent_.size() > limits_.openDirectories) {
      HostDir& oldest = *recent_.Oldest();
      VK_INVARIANT(oldest.fd.state() == State::kRecent);
      if (oldest.fd.state() != State::kRecent) break;
      SetDescriptor(oldest, State::kClosed);
    }
  }
}

int DirTree::EnsureOpen(HostDir& node) {
  const Operation operation(*this);
  if (node.detached) return ENOENT;
  if (node.fd.valid()) {
    if (node.fd.state() == State::kRecent) SetDescriptor(node, State::kRecent);
    return 0;
  }
  return node.isRoot ? ENODEV : Open(node);
}

int DirTree::Open(HostDir& node, HostStat* seen, OpenedAhead* ahead) {
  const Operation operation(*this);
  VK_INVARIANT(!node.fd.valid());
  HostDir* parent = node.parent;
  if (parent == nullptr) return ENOENT;
  if (const int error = EnsureOpen(*parent)) return error;
  UniqueFd fd;
  HostStat st;
  uint32_t seenMs = NowMs();
  bool readAhead = false;  // the descriptor opened ahead, read before: a reading rewinds it
  if (ahead != nullptr && ahead->fd.valid()) {
    // Opened from the parent a moment ago; after a while, its name must still hold it.
    if (seenMs - ahead->seenMs < kTrustMs) {
      seenMs = ahead->seenMs;
      fd = std::move(ahead->fd);
    } else if (StillHolds(*parent, node, ahead->st.id) == 0) {
      fd = std::move(ahead->fd);
    }
    st = ahead->st;
    readAhead = fd.valid();
    ahead->fd.Reset();
  }
  if (!fd.valid()) {
    fd = OpenDirectory(parent->fd.get(), node.hostName.c_str(), O_NOFOLLOW);
    if (!fd.valid()) return errno;  // gone, not a directory, a symlink in its place, no right
    if (const int e = StatFd(fd.get(), st)) return e;
  }
  if (IsMountPoint(*parent, node.hostName, st)) return EXDEV;
  if (node.idKnown && !st.id.SameAs(node.id)) Empty(node);
  node.id = st.id;
  node.idKnown = true;
  node.checkedMs = seenMs;
  if (contents_ != nullptr) contents_->Opened(node, st);
  SetDescriptor(node, node.fd.state() == State::kPinnedClosed ? State::kPinned : State::kRecent,
                std::move(fd));
  node.fdRead = readAhead;
  if (seen != nullptr) *seen = st;
  return 0;
}

void DirTree::Close(HostDir& node) {
  switch (node.fd.state()) {
    case State::kPinned:
      SetDescriptor(node, State::kPinnedClosed);
      break;
    case State::kRecent:
    case State::kKept:
      SetDescriptor(node, State::kClosed);
      break;
    case State::kClosed:
    case State::kPinnedClosed:
    case State::kRoot:
      break;
  }
}

void DirTree::LeaveWay(HostDir& node) {
  // A directory whose files were searched is done with; one whose subdirectories were walked
  // is kept for the search of its files that is likely to follow, while there is room.
  if (node.searched || node.detached) {
    SetDescriptor(node, State::kClosed);
  } else if (node.walked && node.HasChildren() &&
             Descriptors(State::kKept) < limits_.keptDirectories) {
    SetDescriptor(node, State::kKept);
  } else {
    SetDescriptor(node, State::kRecent);
  }
}

void DirTree::PinWayTo(HostDir& node, bool forFiles) {
  const Operation operation(*this);
  // A directory let go is on no way; a search of it fails.
  if (node.detached) return;
  std::vector<HostDir*>& chain = chainScratch_;
  chain.clear();
  for (HostDir* n = &node; n != nullptr; n = n->parent) chain.push_back(n);
  std::reverse(chain.begin(), chain.end());
  std::size_t shared = 0;
  while (shared < chain.size() && shared < chain_.size() && chain[shared] == chain_[shared]) {
    ++shared;
  }
  for (std::size_t k = chain_.size(); k > shared; --k) {
    HostDir& left = *chain_[k - 1];
    if (left.fd.state() == State::kPinned) {
      LeaveWay(left);
    } else if (left.fd.state() == State::kPinnedClosed) {
      SetDescriptor(left, State::kClosed);
    }
  }
  // Only the pinned part of the way is remembered: a deeper directory may go (and be freed)
  // without being told to this list.
  if (chain.size() > kMostPinned) chain.resize(kMostPinned);
  for (std::size_t k = shared; k < chain.size(); ++k) {
    HostDir& entered = *chain[k];
    const State state = entered.fd.state();
    if (state == State::kRecent || state == State::kKept) {
      SetDescriptor(entered, State::kPinned);
    } else if (state == State::kClosed) {
      SetDescriptor(entered, State::kPinnedClosed);
    }
  }
  chain_.swap(chain);
  if (forFiles) node.searched = true;
}

void DirTree::WalkEnded(HostDir& node) {
  const Operation operation(*this);
  node.walked = true;
  // A directory without subdirectories is looked at next by its name in its parent.
  if (!node.HasChildren()) Close(node);
}

void DirTree::CutWay(const HostDir& node) {
  const auto it = std::find(chain_.begin(), chain_.end(), &node);
  for (auto k = it; k != chain_.end(); ++k) {
    if (IsPinned((*k)->fd.state())) SetDescriptor(**k, State::kClosed);
  }
  chain_.erase(it, chain_.end());
}

}  // namespace vk::hostfs
