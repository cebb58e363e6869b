// A host directory as the program has reached it through DOS paths: its open descriptor (while
// the cache keeps it open), its identity, what it holds as far as it was read, and the
// subdirectories entered from it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "pc/dos/host_words.h"
#include "pc/dos/listing.h"
#include "pc/dos/name_key.h"

namespace vk::dos {

// The root of a drive on the host.
struct DriveRoot {
  std::string hostRoot;     // the real path of the drive's root directory
  uint64_t dev = 0;         // its file system; a drive never leaves it
  bool wholeReads = false;  // DirReader::WholeReads of that file system
  char letter = 0;
};

// When a directory was read: its modification and change times, in nanoseconds since the epoch
// (every directory node keeps one).
struct DirStamp {
  int64_t mtimeNs = 0, ctimeNs = 0;
  static DirStamp Of(const HostStat& st) {
    return {st.mtimeSec * 1'000'000'000 + st.mtimeNsec, st.ctimeSec * 1'000'000'000 + st.ctimeNsec};
  }
  // Whole seconds, rounded down also before the epoch.
  int64_t mtimeSec() const {
    const int64_t sec = mtimeNs / 1'000'000'000;
    return mtimeNs % 1'000'000'000 < 0 ? sec - 1 : sec;
  }
  friend bool operator==(const DirStamp&, const DirStamp&) = default;
};

struct DirNode;

// What the directory cache does with a directory's descriptor. DirCache::SetDescriptor is the
// one place that changes it; the cache's invariants (DirCache::CheckInvariants) tie each state
// to the list or the way it stands for.
enum class DescriptorState : uint8_t {
  kClosed,        // none open
  kRecent,        // open, on the list of recently used descriptors, whose oldest are closed
  kKept,          // open for the search of its files a walk of its subdirectories left for later
  kPinned,        // open, on the way to the directory searched last: it stays open
  kPinnedClosed,  // on that way, with none open (yet, or closed after its walk): one opened stays
  kRoot,          // a drive's root: open as long as the cache, on no list
};
inline constexpr std::size_t kDescriptorStates = 6;

inline bool IsOpen(DescriptorState state) {
  return state == DescriptorState::kRecent || state == DescriptorState::kKept ||
         state == DescriptorState::kPinned || state == DescriptorState::kRoot;
}
inline bool IsPinned(DescriptorState state) {
  return state == DescriptorState::kPinned || state == DescriptorState::kPinnedClosed;
}
const char* NameOf(DescriptorState state);

// The directory cache's list of recently used descriptors, threaded through the nodes.
struct RecentDescriptors {
  using Node = DirNode;
  static LruLinks<RecentDescriptors>* LinksOf(DirNode& node);
};

// A directory node's descriptor, what the cache does with it, and its place in the list of
// recently used ones. Everyone reads it; only the cache changes it.
class NodeFd {
 public:
  int get() const { return fd_.get(); }
  bool valid() const { return fd_.valid(); }
  DescriptorState state() const { return state_; }

 private:
  friend class DirCache;
  friend struct RecentDescriptors;

  UniqueFd fd_;
  DescriptorState state_ = DescriptorState::kClosed;
  LruLinks<RecentDescriptors> links_;
};

// A host name in one block of its own, with a terminating zero for the host: every directory
// node keeps one, and most are longer than a string keeps inside itself.
class PackedName {
 public:
  PackedName() = default;
  explicit PackedName(std::string_view name);
  std::string_view view() const;
  const char* c_str() const { return data_ != nullptr ? data_.get() + kHead : ""; }
  operator std::string_view() const { return view(); }  // NOLINT: a name is read as text
  friend bool operator==(const PackedName& a, std::string_view b) { return a.view() == b; }

 private:
  static constexpr std::size_t kHead = sizeof(uint32_t);
  std::unique_ptr<char[]> data_;  // the length, the name, a zero byte
};

struct DirNode {
  const DriveRoot* drive = nullptr;
  DirNode* parent = nullptr;  // null for a drive's root and for a node that was let go
  bool isRoot : 1 = false;
  bool detached : 1 = false;  // no longer part of the tree: every use fails
  bool idKnown : 1 = false;
  bool ownChanges : 1 = false;  // the program changed the directory since (the listing knows)
  // What was read changed so shortly before it was read that a change in the same tick of the
  // host's file time would leave the stamp as it is: it is read again when next looked at.
  bool racy : 1 = false;
  // Without a listing: the directory read at `stamp` had what `kept` holds of a search for the
  // searched names `digestFor` (nothing, when it holds no matches).
  bool digest : 1 = false;
  bool walked : 1 = false;      // a search of its subdirectories has handed out all of them
  bool searched : 1 = false;    // a search for other entries than subdirectories went through it
  bool tail : 1 = false;        // dosName is an alias with a numeric tail
  bool stampFresh : 1 = false;  // nothing read yet: `stamp` is from the look when it was opened
  bool fdRead : 1 = false;      // the descriptor was read from: it is no longer at the start
  uint32_t digestFor = 0;
  NameKey dosName;      // the DOS name by which it was entered
  PackedName hostName;  // the name of this directory in its parent
  NodeFd fd;
  uint32_t countedBytes = 0;  // what the listing counts against the cache's budget
  Identity id;
  DirStamp stamp;               // the directory's times when what is known of its entries was read
  uint32_t checkedMs = 0;       // when the name was last seen to hold this very directory
  uint32_t stampCheckedMs = 0;  // when the listing was last compared with the directory
  std::unique_ptr<Listing> listing;
  // What stays of its listing while it is not whole: the entries a search for the searched
  // names finds (Listing::Digest), and the tails of aliases a reading anew would not give again.
  PackedName keptMatches;
  std::unique_ptr<TailMemories> keptTails;

  // The directory's own modification time when last looked at.
  int64_t mtimeSec() const { return stamp.mtimeSec(); }
  // Whether what the node knows of its entries was read (a listing, whole or partial, or a
  // digest).
  bool Read() const { return listing != nullptr || digest; }
  // The subdirectories entered from it.
  bool HasChildren() const { return children_ != nullptr && !children_->nodes.empty(); }
  const std::vector<std::shared_ptr<DirNode>>& Children() const;
  DirNode* Child(std::string_view name) const;
  std::shared_ptr<DirNode> ChildShared(std::string_view name) const;
  void AddChild(std::shared_ptr<DirNode> child);
  // Takes a child out of the tree and answers it (null when there is none of that name).
  std::shared_ptr<DirNode> TakeChild(std::string_view name);
  // Takes all of them out.
  std::vector<std::shared_ptr<DirNode>> TakeChildren();

 private:
  // Most directories have none or a few: the list and, for many, an index by name are made
  // only when there are some.
  struct ChildList {
    std::vector<std::shared_ptr<DirNode>> nodes;
    std::unique_ptr<std::unordered_map<std::string_view, std::size_t>> index;
  };
  static constexpr std::size_t kIndexFrom = 32;
  std::unique_ptr<ChildList> children_;
  std::size_t Position(std::string_view name) const;
  void Reindex();
};

inline LruLinks<RecentDescriptors>* RecentDescriptors::LinksOf(DirNode& node) {
  return &node.fd.links_;
}

inline LruLinks<CachedListings>* CachedListings::LinksOf(DirNode& node) {
  return node.listing != nullptr ? &node.listing->cacheLinks : nullptr;
}

}  // namespace vk::dos
