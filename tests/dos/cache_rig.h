// A directory cache of its own on a host tree, for the tests of the cache itself: walks by DOS
// paths, the nodes by host paths (without touching the cache), and what its descriptors are.
#pragma once

#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>

#include "dos/host_tree.h"
#include "pc/dos/dir_cache.h"
#include "support/open_descriptors.h"

namespace vk::dos {

// gtest prints a state by its name.
void PrintTo(DescriptorState state, std::ostream* os);

namespace test {

// The descriptors of a cache by state (those open, and the pinned ones without one).
struct Descriptors {
  std::size_t recent = 0;
  std::size_t kept = 0;
  std::size_t pinned = 0;
  std::size_t pinnedClosed = 0;
  friend bool operator==(const Descriptors&, const Descriptors&) = default;
};
Descriptors DescriptorsOf(const DirCache& cache);
void PrintTo(const Descriptors& d, std::ostream* os);

class CacheRig {
 public:
  explicit CacheRig(DirCache::Limits limits);
  CacheRig(const CacheRig&) = delete;
  CacheRig& operator=(const CacheRig&) = delete;

  // The directory of a DOS path below the root ("A\\X"); "" is the root itself.
  DirNode& Walk(std::string_view dosPath);
  // The node of a host path below the root ("a/x"), null when the cache has none; the cache is
  // not asked, so nothing in it changes.
  DirNode* Node(std::string_view hostPath) const;
  // The descriptors the process has opened since the cache took its root.
  std::size_t OpenedSince() const { return vk::test::OpenDescriptors() - before_; }

  HostTree tree;
  ManualClock clock;  // never moved: whatever was looked at is trusted
  DriveRoot drive;
  DirCache cache;
  DirNode* root = nullptr;

 private:
  std::size_t before_ = 0;
};

}  // namespace test
}  // namespace vk::dos
