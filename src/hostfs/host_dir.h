// A host directory as the program has reached it from a drive's root, name by name: its open
// descriptor (while the tree keeps it open) and what the tree does with it, its identity, and
// the subdirectories entered from it. What a layer above knows of its entries (the DOS model's
// listing) lives in a node made by that layer, of a type derived from this one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "hostfs/identity.h"
#include "hostfs/lru_list.h"
#include "hostfs/unique_fd.h"

namespace vk::hostfs {

// The root of a drive on the host.
struct DriveRoot {
  std::string hostRoot;     // the real path of the drive's root directory
  uint64_t dev = 0;         // its file system; a drive never leaves it
  bool wholeReads = false;  // DirReader::WholeReads of that file system
  char letter = 0;          // how the program and its records call the drive
};

struct HostDir;

// What the directory tree does with a directory's descriptor. DirTree::SetDescriptor is the one
// place that changes it; the tree's invariants (DirTree::CheckInvariants) tie each state to the
// list or the way it stands for.
enum class DescriptorState : uint8_t {
  kClosed,        // none open
  kRecent,        // open, on the list of recently used descriptors, whose oldest are closed
  kKept,          // open for the search of its files a walk of its subdirectories left for later
  kPinned,        // open, on the way to the directory searched last: it stays open
  kPinnedClosed,  // on that way, with none open (yet, or closed after its walk): one opened stays
  kRoot,          // a drive's root: open as long as the tree, on no list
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

// The tree's list of recently used descriptors, threaded through the nodes.
struct RecentDescriptors {
  using Node = HostDir;
  static LruLinks<RecentDescriptors>* LinksOf(HostDir& node);
};

// A directory node's descriptor, what the tree does with it, and its place in the list of
// recently used ones. Everyone reads it; only the tree changes it.
class NodeFd {
 public:
  int get() const { return fd_.get(); }
  bool valid() const { return fd_.valid(); }
  DescriptorState state() const { return state_; }

 private:
  friend class DirTree;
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

struct HostDir {
  const DriveRoot* drive = nullptr;
  HostDir* parent = nullptr;  // null for a drive's root and for a node that was let go
  bool isRoot : 1 = false;
  bool detached : 1 = false;  // no longer part of the tree: every use fails
  bool idKnown : 1 = false;
  bool walked : 1 = false;    // a search of its subdirectories has handed out all of them
  bool searched : 1 = false;  // a search for other entries than subdirectories went through it
  bool fdRead : 1 = false;    // the descriptor was read from: it is no longer at the start
  PackedName hostName;        // the name of this directory in its parent
  NodeFd fd;
  Identity id;
  uint32_t checkedMs = 0;  // when the name was last seen to hold this very directory

  // The subdirectories entered from it.
  bool HasChildren() const { return children_ != nullptr && !children_->nodes.empty(); }
  const std::vector<std::shared_ptr<HostDir>>& Children() const;
  HostDir* Child(std::string_view name) const;
  std::shared_ptr<HostDir> ChildShared(std::string_view name) const;
  void AddChild(std::shared_ptr<HostDir> child);
  // Takes a child out of the tree and answers it (null when there is none of that name).
  std::shared_ptr<HostDir> TakeChild(std::string_view name);
  // Takes all of them out.
  std::vector<std::shared_ptr<HostDir>> TakeChildren();

 private:
  // Most directories have none or a few: the list and, for many, an index by name are made
  // only when there are some.
  struct ChildList {
    std::vector<std::shared_ptr<HostDir>> nodes;
    std::unique_ptr<std::unordered_map<std::string_view, std::size_t>> index;
  };
  static constexpr std::size_t kIndexFrom = 32;
  std::unique_ptr<ChildList> children_;
  std::size_t Position(std::string_view name) const;
  void Reindex();
};

inline LruLinks<RecentDescriptors>* RecentDescriptors::LinksOf(HostDir& node) {
  return &node.fd.links_;
}

}  // namespace vk::hostfs
