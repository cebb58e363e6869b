// What the directory cache relies on, checked in one place: by the tests after each step, and by
// builds that check after each of its operations. The tree's own invariants (descriptors, the
// way, the counts) come first.
#include <string>
#include <vector>

#include "pc/dos/dir_cache.h"

namespace vk::dos {

namespace {

// A check looks at every node. In a big tree it comes only every so many operations, so that
// it costs an operation about as much as looking at this many nodes.
constexpr std::size_t kLookedPerOperation = 64;

}  // namespace

std::string DirCache::CheckInvariants() const {
  std::size_t looked = 0;
  return Check(looked);
}

void DirCache::AssertInvariants() {
  if (++sinceCheck_ < checkEvery_) return;
  sinceCheck_ = 0;
  std::size_t looked = 0;
  const std::string broken = Check(looked);
  if (!broken.empty()) InvariantBroken(__FILE__, __LINE__, broken);
  checkEvery_ = looked / kLookedPerOperation;
}

std::string DirCache::Check(std::size_t& looked) const {
  if (std::string broken = tree_.CheckInvariants(&looked); !broken.empty()) return broken;
  const auto broken = [this](const DirNode& node, std::string_view what) {
    return HostPathOf(node) + ": " + std::string(what);
  };
  std::size_t listedSeen = 0;
  std::size_t bytes = 0;

  // Every node of the tree: its listing on the listings' list exactly while it has one, its
  // bytes counted only then, and no digest beside a listing.
  std::vector<HostDir*> pending;
  for (const std::shared_ptr<HostDir>& root : tree_.roots()) pending.push_back(root.get());
  while (!pending.empty()) {
    DirNode& node = DirNode::Of(*pending.back());
    pending.pop_back();
    ++looked;
    if ((node.listing != nullptr) != listed_.Contains(node)) {
      return broken(node, node.listing != nullptr ? "a listing that is not on the listings' list"
                                                  : "on the listings' list without a listing");
    }
    if (node.listing == nullptr && node.countedBytes != 0) {
      return broken(node, "bytes counted without a listing");
    }
    if (node.digest && node.listing != nullptr) return broken(node, "a digest beside a listing");
    if (node.listing != nullptr) {
      ++listedSeen;
      bytes += node.countedBytes;
    }
    for (const std::shared_ptr<HostDir>& child : node.Children()) pending.push_back(child.get());
  }

  // The counts of the listings (every one on the list in the tree, as their numbers agree: only
  // then is the list gone along) and of their bytes.
  looked += listed_.size();
  if (listed_.size() != listedSeen) {
    return "the listings' list holds " + std::to_string(listed_.size()) + ", the tree " +
           std::to_string(listedSeen);
  }
  if (!listed_.WellFormed()) return "the listings' list is broken";
  if (bytes != listedBytes_) {
    return "the listings count " + std::to_string(bytes) + " bytes, the cache " +
           std::to_string(listedBytes_);
  }
  return {};
}

}  // namespace vk::dos
