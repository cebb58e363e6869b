// The directories DOS works in: the host file-system layer's tree of directories (hostfs::DirTree:
// reached name by name, never through a symlink or across a mount point; their descriptors and
// the budget of them), each node with the listing of its entries as DOS sees them.
//
// Listings: a budget in bytes, the least recently used one leaving first; what leaves keeps what
// a search for the searched names needs (the entries they match and the names handed out), so
// that such a search of an unchanged directory never reads it again. CheckInvariants says what
// ties the tree, the listings and their counts together; builds that check assert it after the
// cache's operations.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "hostfs/dir_tree.h"
#include "pc/dos/dir_node.h"
#include "pc/dos/fcb_pattern.h"
#include "pc/dos/host_words.h"
#include "pc/dos/searched_names.h"

namespace vk::dos {

class DirCache : private hostfs::DirTree::Contents {
 public:
  struct Limits {
    std::size_t openDirectories = 64;  // recently used descriptors besides the others
    std::size_t keptDirectories = 0;   // descriptors kept for a later search
    std::size_t listingBytes = std::size_t{2} << 20;  // memory of all cached listings
    // Threads that read ahead of a walk of subdirectories the directories it goes into next
    // (none: the walk reads each itself), and the descriptors they may hold.
    std::size_t readers = 0;
    std::size_t readAheadDescriptors = hostfs::ReadAhead::Limits{}.mostDescriptors;
    // The limits for the process's descriptors as the host allows them, with `readers`.
    static Limits ForHost(std::size_t readers = 0);
  };

  // A directory entered, or compared with its listing, less than this before is taken to be
  // unchanged without asking the host; beyond that it is looked at again before it is used.
  static constexpr uint32_t kTrustMs = hostfs::DirTree::kTrustMs;
  static constexpr std::size_t kMostPinned = hostfs::DirTree::kMostPinned;

  // `clock` (not owned) tells how long ago that was; null: the host's monotonic clock.
  explicit DirCache(Limits limits, const MomentClock* clock = nullptr);
  ~DirCache() override;
  DirCache(const DirCache&) = delete;
  DirCache& operator=(const DirCache&) = delete;

  // Takes the open root directory of a drive; the node lives as long as the cache.
  DirNode* AddRoot(const DriveRoot& drive, UniqueFd fd, const HostStat& st);

  // The names searched in every directory from now on.
  void SetSearchedNames(const std::vector<FcbPattern>& patterns);

  // All of these answer a DOS error code (0 on success).
  int EnsureOpen(DirNode& node);
  // The whole listing.
  int EnsureListing(DirNode& node);
  // What a search with `pattern` needs: the whole listing, or what was kept of it when the
  // pattern is one of the searched names (`searchedOnly`; no listing at all when nothing of it
  // was kept, and then the search finds nothing).
  int EnsureSearchable(DirNode& node, const FcbPattern& pattern, bool& searchedOnly);
  // Reads the directory again if it changed since it was read. Find-first always asks the
  // host; other callers let a comparison made a moment ago stand.
  int Refresh(DirNode& node, bool always);
  // The entry of a DOS name; a miss first reads a changed directory again. Listing::kNone
  // (with error 0) when there is no such entry.
  uint32_t Lookup(DirNode& node, NameKey name, int& error);
  // The subdirectory an entry names: a real directory on the drive's file system that is not a
  // mount point, still the one the name held when the node was made.
  int Enter(DirNode& parent, uint32_t entry, DirNode*& child);
  // The same for a directory search that hands the entry out: what it shows of the entry comes
  // from the descriptor opened for it. Falls back to looking at the entry by name when it cannot
  // be entered (a mount point, a symlink swapped in, gone).
  int EnterAndShow(DirNode& parent, uint32_t entry, DirNode*& child);
  // The directory of a list of DOS names below `root`. The directory reached last is kept, so
  // that the next operation in it does not go through every component again while its path was
  // checked only a moment ago.
  int Walk(DirNode& root, const std::vector<std::string>& components, DirNode*& node);

  // A search begins in `node`: it and the directories on its way become the ones whose
  // descriptors stay open (hostfs::DirTree::PinWayTo).
  void PinWayTo(DirNode& node, bool forFiles) { tree_.PinWayTo(node, forFiles); }
  // A search of subdirectories with `pattern` and `mask` begins in `node` (its listing read):
  // with readers, the subdirectories it will go into are read ahead, and theirs, in the order
  // the walk goes.
  void WalkBegins(DirNode& node, const FcbPattern& pattern, uint8_t mask);
  // A search of subdirectories has handed out all of them: a directory without any is closed,
  // and nothing more is read ahead below it.
  void WalkEnded(DirNode& node);

  // Whether the host names of the directories from the drive's root down to `node` still lead
  // through exactly the directories `path` holds, root first: 0; 3 when a name on the way is no
  // longer there; 5 when a name leads elsewhere (another directory, a symlink, a mount point).
  int Reaches(DirNode& node, const std::vector<Identity>& path);
  // Whether a directory, by its open descriptor, has been removed from the host.
  bool Removed(const DirNode& node) const { return tree_.Removed(node); }

  // Looks at an entry afresh; what it finds becomes what the listing shows of the entry.
  int UpdateShown(DirNode& node, uint32_t entry);
  // Looks at an entry afresh without changing what was shown (its kind excepted). With `held`,
  // through a descriptor of the entry's own (O_PATH, nothing followed) that `held` keeps; by its
  // name when the process has no descriptor to spare.
  int LookAtEntry(DirNode& node, uint32_t entry, HostStat& st, UniqueFd* held = nullptr);
  // The DOS attributes of an entry of `node` with what the host says of it.
  uint8_t AttributesOf(DirNode& node, const Entry& entry, const HostStat& st);

  // The program changed the directory itself and its listing: the directory's stamp at the next
  // look is taken as the listing's own (the listing is what the program made of it; changes from
  // outside between the two show from the next change on).
  void Changed(DirNode& node);
  // The entry is gone from the directory (deleted, moved away, or found gone).
  void Gone(DirNode& node, uint32_t entry);
  // Lets go of the subdirectory of a host name (renamed away or replaced).
  void Forget(DirNode& parent, std::string_view hostName) { tree_.Forget(parent, hostName); }
  std::string HostPathOf(const DirNode& node) const { return tree_.HostPathOf(node); }
  // The node of `node` as the owner of a search holds it.
  std::shared_ptr<DirNode> Share(DirNode& node) {
    return std::static_pointer_cast<DirNode>(tree_.Share(node));
  }
  // The tree of host directories the nodes are in.
  hostfs::DirTree& tree() { return tree_; }

  // The descriptors open besides the drives' roots.
  std::size_t openDescriptors() const { return tree_.openDescriptors(); }
  // The nodes in a state (the closed ones are not counted).
  std::size_t Descriptors(DescriptorState state) const { return tree_.Descriptors(state); }
  // The first of the cache's invariants (the tree's among them) that does not hold, in words;
  // empty when all hold.
  std::string CheckInvariants() const;
  // How many times a directory was read, for diagnostics (read ahead and taken among them).
  uint64_t reads() const { return reads_; }
  // The reading ahead; null without readers.
  const hostfs::ReadAhead* readAhead() const { return readAhead_.get(); }

 private:
  // Around each operation: the invariants are asserted once the outermost one ends, in builds
  // that check them.
  using Operation = hostfs::CheckedOperation<DirCache>;
  friend Operation;

  // What the tree tells of its nodes (hostfs::DirTree::Contents).
  void Opened(HostDir& node, const HostStat& st) override;
  void Emptied(HostDir& node) override;

  uint32_t NowMs() const { return tree_.NowMs(); }
  std::string Check(std::size_t& looked) const;
  void AssertInvariants();
  int Open(DirNode& node, HostStat* seen = nullptr);
  int EnterLooking(DirNode& parent, uint32_t entry, DirNode*& child, HostStat& st, bool& looked,
                   bool walking = false);
  int Load(DirNode& node);
  // The reading ahead of a walk (dir_cache_ahead.cpp): what was read ahead for a subdirectory a
  // walk went into (the tree took its descriptor as its own opening, unless it had one); the
  // listing read ahead made the node's own (true) when nothing was known of the directory; what
  // is read ahead below a node goes.
  void KeepAhead(DirNode& child, hostfs::ReadAhead::Taken& taken, const Identity& readId);
  bool AdoptAhead(DirNode& node);
  void DropAhead(DirNode& node);
  void RecycleAhead(std::unique_ptr<Listing> listing);
  // The directory's own times, by its descriptor or, for a directory without one whose parent
  // is open, by its name there; the node's descriptor is opened when neither will do.
  int LookAtSelf(DirNode& node, HostStat& st);
  void DropListing(DirNode& node);
  // The listing leaves the cache; what a search for the searched names needs of it stays.
  void KeepDigest(DirNode& node);
  // The listing just made counts against the budget; older ones may leave.
  void CountListing(DirNode& node);
  void EvictListings(const DirNode& keep);
  void SetShown(Entry& e, DirNode& node, const HostStat& st);

  // The last directory walked to.
  struct LastWalk {
    const DirNode* root = nullptr;
    std::vector<std::string> components;
    std::weak_ptr<DirNode> node;
  };

  LastWalk last_;
  std::vector<DirNode*> chainScratch_;
  LruList<CachedListings> listed_;
  std::size_t listingBytes_;     // the budget
  std::size_t listedBytes_ = 0;  // what the listings count against it
  uint64_t generations_ = 0;
  std::shared_ptr<const SearchedNames> searched_;
  std::unique_ptr<Listing> spare_;
  uint32_t searchedIds_ = 0;
  uint64_t reads_ = 0;
  DirReader reader_;
  // Builds that check: the operations under way, and how many end before the next check.
  int operationDepth_ = 0;
  std::size_t sinceCheck_ = 0;
  std::size_t checkEvery_ = 0;
  std::unique_ptr<hostfs::ReadAhead> readAhead_;
  std::vector<std::unique_ptr<hostfs::ReadAhead::Made>> recycling_;  // for the readers, soon
  // Last, so that it goes first: the nodes it lets go still find their listings' list, and the
  // reading ahead their places.
  hostfs::DirTree tree_;
};

}  // namespace vk::dos
