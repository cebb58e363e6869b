/*
 * Sets up a directory cache on a temporary host tree and gives tests two ways to a node: Walk goes
 * through the cache, Node only follows the nodes already there.
 */
#include "dos/cache_rig.h"

#include <fcntl.h>
#include <gtest/gtest.h>

#include <vector>

#include "support/open_descriptors.h"

namespace vk::dos {

void PrintTo(DescriptorState state, std::ostream* os) {
  *os << NameOf(state);
}

namespace test {

namespace {

// "A\X" gives A and X, and an empty path gives no parts. A separator at the end adds nothing, but
// one at the start or a doubled one gives an empty part.
std::vector<std::string> Split(std::string_view path, char separator) {
  std::vector<std::string> parts;
  while (!path.empty()) {
    const std::size_t end = path.find(separator);
    parts.emplace_back(path.substr(0, end));
    path = end == std::string_view::npos ? std::string_view() : path.substr(end + 1);
  }
  return parts;
}

}  // namespace

Descriptors DescriptorsOf(const DirCache& cache) {
  return {cache.Descriptors(DescriptorState::kRecent), cache.Descriptors(DescriptorState::kKept),
          cache.Descriptors(DescriptorState::kPinned),
          cache.Descriptors(DescriptorState::kPinnedClosed)};
}

void PrintTo(const Descriptors& d, std::ostream* os) {
  *os << "{recent " << d.recent << ", kept " << d.kept << ", pinned " << d.pinned
      << ", pinned closed " << d.pinnedClosed << "}";
}

CacheRig::CacheRig(DirCache::Limits limits) : cache(limits, &clock) {
  clock.Advance(1000);
  drive.hostRoot = tree.root();
  drive.letter = 'C';
  UniqueFd fd(::open(tree.root().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  HostStat st;
  StatFd(fd.get(), st);
  drive.dev = st.id.dev;
  root = cache.AddRoot(drive, std::move(fd), st);
  // Counted last, so the descriptor of the root, now held by the cache, is not part of
  // OpenedSince.
  before_ = vk::test::OpenDescriptors();
}

DirNode& CacheRig::Walk(std::string_view dosPath) {
  DirNode* node = root;
  // EXPECT, because a fatal assertion cannot be used in a function that returns a value. The node
  // starts as the root, so the reference has a target even if the walk fails.
  EXPECT_EQ(cache.Walk(*root, Split(dosPath, '\\'), node), kOk) << dosPath;
  return *node;
}

DirNode* CacheRig::Node(std::string_view hostPath) const {
  DirNode* node = root;
  for (const std::string& name : Split(hostPath, '/')) {
    if (node == nullptr) break;
    node = node->Child(name);
  }
  return node;
}

}  // namespace test
}  // namespace vk::dos
