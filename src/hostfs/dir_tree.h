// The directories of the drives as the program reached them: a tree of nodes per drive, each
// entered name by name with openat(O_NOFOLLOW | O_DIRECTORY) from its open parent, never through
// a symlink and never across a mount point, and each checked to still be the directory (the
// identity) it was when it was entered.
//
// Descriptors (DescriptorState): the directories on the way to the one searched last stay open
// (pinned); a directory whose subdirectories a walk has gone through is kept open, as long as
// there is room, for the search of its files that follows; a few more stay open as recently
// used, the oldest closing first. The budget (Limits::ForHost) is what the process's descriptor
// limit leaves besides a reserve for everything else. CheckInvariants says what ties the states,
// the lists and the counts together; builds that check assert it after the tree's operations.
//
// What a node holds besides (the DOS model's listing of its entries) is the business of the
// layer that makes the nodes: it hears through Contents when a node's directory was opened and
// when what it knew of the directory is no longer true.
//
// Errors are host errno values; besides those of the host's calls: ENOENT for a node let go,
// ENODEV for a drive's root that is not open, EXDEV for a directory that is a mount point now,
// ESTALE for a name that leads elsewhere than before (another directory, a symlink, a mount).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "hostfs/host_dir.h"
#include "hostfs/host_stat.h"
#include "hostfs/invariant.h"
#include "hostfs/lru_list.h"
#include "hostfs/moment_clock.h"
#include "hostfs/mount_info.h"
#include "hostfs/opened_ahead.h"

namespace vk::hostfs {

// Opens the directory `name` of the open directory `dirFd` (or a path from AT_FDCWD) for reading,
// with `flags` besides; invalid with errno set when it cannot. Reading a directory to clean it up
// is no use of it: its access time stays, where the host lets the process say so (O_NOATIME:
// the user's own directories, or any with the right to them).
UniqueFd OpenDirectory(int dirFd, const char* name, int flags = 0);

// Makes the process's table of descriptors big enough for `descriptors` of them now, so that
// it need not grow while threads run (each growth then stalls the thread that opens one).
void GrowDescriptorTable(int descriptors);

class DirTree {
 public:
  struct Limits {
    std::size_t openDirectories = 64;  // recently used descriptors besides the others
    std::size_t keptDirectories = 0;   // descriptors kept for a later search
    // Descriptors that directories read ahead of a walk may hold (ReadAhead), outside the tree.
    std::size_t readAheadDescriptors = 0;
    // The limits for the process's descriptors as the host allows them (raising the soft limit
    // as far as the hard one lets it, and growing the table of descriptors to what they need).
    static Limits ForHost();
  };

  // What the layer that makes the nodes keeps of them hears of their directories.
  class Contents {
   public:
    virtual ~Contents() = default;
    // The node's directory was opened; `st` is what the host says of it now.
    virtual void Opened(HostDir& node, const HostStat& st) = 0;
    // What was known of the node's directory is no longer true: another directory stands under
    // its name, or the node is let go. Its subdirectories are let go right after.
    virtual void Emptied(HostDir& node) = 0;
  };

  // A directory entered or looked at less than this before is taken to be unchanged without
  // asking the host; beyond that it is looked at again before it is used.
  static constexpr uint32_t kTrustMs = 100;
  // The most directories on the way to the one searched last, its root included: a way deeper
  // than this stays within the recently used descriptors below it.
  static constexpr std::size_t kMostPinned = 512;

  // `clock` (not owned) tells how long ago that was; null: the host's monotonic clock.
  // `contents` (not owned, may be null) hears of the nodes' directories.
  DirTree(Limits limits, const MomentClock* clock, Contents* contents);
  ~DirTree();
  DirTree(const DirTree&) = delete;
  DirTree& operator=(const DirTree&) = delete;

  // Takes a drive's root node and its open directory; the node lives as long as the tree.
  void AddRoot(std::shared_ptr<HostDir> root, UniqueFd fd, const HostStat& st);
  // Lets go of every node, closing every descriptor (Contents hears of each).
  void LetGoAll();

  // The node's descriptor, opened from its parent when it has none.
  int EnsureOpen(HostDir& node);
  // Opens the directory of a node with none open (closed, or pinned and closed) from its open
  // parent: its name must hold a directory of the drive's file system that is no mount point;
  // one with another identity than before is taken (the node's contents are emptied). What the
  // host says of it in `seen`. With `ahead` open, the directory opened ahead from the parent is
  // taken instead (looked at by its name again when that was not a moment ago).
  int Open(HostDir& node, HostStat* seen = nullptr, OpenedAhead* ahead = nullptr);
  // Goes into `child` (a subdirectory node of `parent`, just made or entered before): its
  // descriptor is open and its name was seen to hold it a moment ago. `looked`: the host was
  // asked, and `st` is what it said of the directory. `ahead`: as for Open.
  int Enter(HostDir& parent, HostDir& child, HostStat& st, bool& looked,
            OpenedAhead* ahead = nullptr);

  // A search begins in `node`: it and the directories on its way become the ones whose
  // descriptors stay open; those left behind that a search for files went through are closed.
  void PinWayTo(HostDir& node, bool forFiles);
  // A search of subdirectories has handed out all of them: a directory without any is closed.
  void WalkEnded(HostDir& node);
  // Closes the node's descriptor (one on the way stays on it, closed).
  void Close(HostDir& node);

  // Whether the host names of the directories from the drive's root down to `node` still lead,
  // as the host has them now (not as they were a moment ago), through exactly the directories
  // `path` holds, root first: 0; ENOENT when a name on the way is no longer there; ESTALE when
  // a name leads elsewhere.
  int Reaches(HostDir& node, const std::vector<Identity>& path);
  // One level of that: whether `child`'s name in `parent` (open) holds `expected` now.
  int StillHolds(HostDir& parent, const HostDir& child, const Identity& expected);
  // Whether a directory, by its open descriptor, has been removed from the host.
  bool Removed(const HostDir& node) const;
  // Whether the entry `name` of `parent`, a directory the host says `st` of, is the root of
  // another mount.
  bool IsMountPoint(const HostDir& parent, std::string_view name, const HostStat& st);

  // Lets go of the subdirectory of a host name (renamed away or replaced).
  void Forget(HostDir& parent, std::string_view hostName);
  std::string HostPathOf(const HostDir& node) const;
  // The node as the owner of a search holds it.
  std::shared_ptr<HostDir> Share(HostDir& node);
  // The host's moment, in milliseconds of a clock that only goes forward.
  uint32_t NowMs() const;

  // The descriptors open besides the drives' roots.
  std::size_t openDescriptors() const {
    return Descriptors(DescriptorState::kRecent) + Descriptors(DescriptorState::kKept) +
           Descriptors(DescriptorState::kPinned);
  }
  // The nodes in a state (the closed ones are not counted).
  std::size_t Descriptors(DescriptorState state) const {
    return counts_[static_cast<std::size_t>(state)];
  }
  const Limits& limits() const { return limits_; }
  const std::vector<std::shared_ptr<HostDir>>& roots() const { return roots_; }
  // The first of the tree's invariants that does not hold, in words; empty when all hold.
  // `looked` counts the nodes looked at.
  std::string CheckInvariants(std::size_t* looked = nullptr) const;

 private:
  // Around each operation: the invariants are asserted once the outermost one ends, in builds
  // that check them.
  using Operation = hostfs::CheckedOperation<DirTree>;
  friend Operation;

  // The one change of a node's descriptor state: leaves and joins the list of recently used
  // descriptors (closing the oldest beyond the limit), counts, and takes `fd` when the node
  // opens or closes its descriptor when it closes.
  void SetDescriptor(HostDir& node, DescriptorState to, UniqueFd fd = UniqueFd());
  // The nodes from `node` down the way to the directory searched last are on it no more.
  void CutWay(const HostDir& node);
  void AssertInvariants();
  void LeaveWay(HostDir& node);  // a pinned descriptor the way left behind
  // What was known of the node's directory goes, its subdirectories with it.
  void Empty(HostDir& node);
  void Detach(HostDir& node);

  Limits limits_;
  const MomentClock* clock_;
  Contents* contents_;
  std::vector<HostDir*> chainScratch_;
  // The way to the directory searched last: its root and the pinned directories below it.
  std::vector<HostDir*> chain_;
  std::vector<std::shared_ptr<HostDir>> roots_;
  LruList<RecentDescriptors> recent_;
  std::array<std::size_t, kDescriptorStates> counts_{};  // of the nodes in each state
  MountTable mounts_;
  // Builds that check: the operations under way, and how many end before the next check.
  int operationDepth_ = 0;
  std::size_t sinceCheck_ = 0;
  std::size_t checkEvery_ = 0;
};

}  // namespace vk::hostfs
