// A host directory as the program has reached it through DOS paths: its open descriptor (while
// the cache keeps it open), its identity, its listing and the subdirectories entered from it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "pc/dos/host_stat.h"
#include "pc/dos/listing.h"
#include "pc/dos/unique_fd.h"

namespace vk::dos {

// The root of a drive on the host.
struct DriveRoot {
  std::string hostRoot;  // the real path of the drive's root directory
  uint64_t dev = 0;      // its file system; a drive never leaves it
};

struct DirNode;

// Links of a node in one of the cache's least-recently-used lists.
struct LruLinks {
  DirNode* prev = nullptr;
  DirNode* next = nullptr;
  bool linked = false;
};

struct DirNode {
  const DriveRoot* drive = nullptr;
  DirNode* parent = nullptr;  // null for a drive's root and for a node that was let go
  bool isRoot = false;
  bool detached = false;  // no longer part of the tree: every use fails
  std::string hostName;   // the name of this directory in its parent
  UniqueFd fd;
  Identity id;
  bool idKnown = false;
  uint64_t checkedMs = 0;       // when the name was last seen to hold this very directory
  uint64_t stampCheckedMs = 0;  // when the listing was last compared with the directory
  bool ownChanges = false;      // the program changed the directory since (the listing knows)
  int64_t mtimeSec = 0;         // the directory's own modification time when last looked at
  std::unique_ptr<Listing> listing;
  std::size_t countedEntries = 0;  // what the listing counts against the cache's budget
  NameMemory memory;               // aliases kept while the listing is not cached
  std::unordered_map<std::string, std::shared_ptr<DirNode>, HostNameHash, std::equal_to<>> children;
  LruLinks fdLinks;
  LruLinks listingLinks;
};

// A least-recently-used list threaded through the nodes.
class LruList {
 public:
  explicit LruList(LruLinks DirNode::*links) : links_(links) {}
  void Touch(DirNode& node);  // makes the node the most recent
  void Remove(DirNode& node);
  DirNode* Oldest() const { return tail_; }
  std::size_t size() const { return size_; }

 private:
  LruLinks DirNode::*links_;
  DirNode* head_ = nullptr;
  DirNode* tail_ = nullptr;
  std::size_t size_ = 0;
};

}  // namespace vk::dos
