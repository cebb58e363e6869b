// Which directories the cache keeps open, step by step as a walk of the tree and the searches
// of its files go: the way to the directory searched last, the directories whose files are
// still to be searched, a few recent ones. After each step the cache's invariants hold, its
// counts are what the host has open, and each directory is in the state the step leaves it in.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "dos/cache_rig.h"

namespace vk::dos::test {
namespace {

using State = DescriptorState;

struct Step {
  const char* what;
  std::function<void(CacheRig&)> act;
  Descriptors descriptors;
  std::vector<std::pair<const char*, State>> states;  // host paths below the root
};

void Expect(CacheRig& rig, const Step& step) {
  SCOPED_TRACE(step.what);
  ASSERT_EQ(rig.cache.CheckInvariants(), "");
  EXPECT_EQ(DescriptorsOf(rig.cache), step.descriptors);
  EXPECT_EQ(rig.OpenedSince(), rig.cache.openDescriptors());
  EXPECT_EQ(rig.root->fd.state(), State::kRoot);
  for (const auto& [path, state] : step.states) {
    const DirNode* node = rig.Node(path);
    ASSERT_NE(node, nullptr) << path;
    EXPECT_EQ(node->fd.state(), state) << path;
  }
}

// A walk goes down A (X, Y) and E (Z), then the files of B, C and A are searched.
TEST(DirCacheDescriptors, AWalkAndTheSearchesAfterItKeepWhatTheyNeedOpen) {
  CacheRig rig({.openDirectories = 2, .keptDirectories = 1});
  for (const char* dir : {"a/x", "a/y", "e/z", "b", "c", "d"}) {
    rig.tree.File(std::string(dir) + "/f.txt", "f");
  }
  const auto walk = [](const char* path, bool forFiles = false) {
    return [path, forFiles](CacheRig& r) { r.cache.PinWayTo(r.Walk(path), forFiles); };
  };
  const auto walkEnds = [](const char* path) {
    return [path](CacheRig& r) { r.cache.WalkEnded(*r.Node(path)); };
  };
  const std::vector<Step> steps = {
      {"walking to A opens it",
       [](CacheRig& r) { r.Walk("A"); },
       {.recent = 1},
       {{"a", State::kRecent}}},
      {"a search of A pins it", walk("A"), {.pinned = 1}, {{"a", State::kPinned}}},
      {"a search of A\\X pins the way",
       walk("A\\X"),
       {.pinned = 2},
       {{"a", State::kPinned}, {"a/x", State::kPinned}}},
      {"X without subdirectories closes after its walk",
       walkEnds("a/x"),
       {.pinned = 1, .pinnedClosed = 1},
       {{"a/x", State::kPinnedClosed}}},
      {"the way leaves X for Y",
       walk("A\\Y"),
       {.pinned = 2},
       {{"a/x", State::kClosed}, {"a/y", State::kPinned}}},
      {"A with subdirectories stays open after its walk",
       [walkEnds](CacheRig& r) {
         walkEnds("a/y")(r);
         walkEnds("a")(r);
       },
       {.pinned = 1, .pinnedClosed = 1},
       {{"a", State::kPinned}, {"a/y", State::kPinnedClosed}}},
      {"A walked is kept for the search of its files",
       walk("E"),
       {.kept = 1, .pinned = 1},
       {{"a", State::kKept}, {"a/y", State::kClosed}, {"e", State::kPinned}}},
      {"E walked too",
       [walk, walkEnds](CacheRig& r) {
         walk("E\\Z")(r);
         walkEnds("e/z")(r);
         walkEnds("e")(r);
       },
       {.kept = 1, .pinned = 1, .pinnedClosed = 1},
       {{"e", State::kPinned}, {"e/z", State::kPinnedClosed}}},
      {"with no room left to keep, E goes to the recent ones",
       walk("B", true),
       {.recent = 1, .kept = 1, .pinned = 1},
       {{"e", State::kRecent},
        {"e/z", State::kClosed},
        {"a", State::kKept},
        {"b", State::kPinned}}},
      {"B searched for files is closed when left",
       walk("C", true),
       {.recent = 1, .kept = 1, .pinned = 1},
       {{"b", State::kClosed}, {"c", State::kPinned}}},
      {"beyond the recent ones' limit the oldest closes",
       [](CacheRig& r) {
         r.Walk("D");
         r.Walk("A\\X");
         r.Walk("A\\Y");
       },
       {.recent = 2, .kept = 1, .pinned = 1},
       {{"e", State::kClosed},
        {"d", State::kClosed},
        {"a/x", State::kRecent},
        {"a/y", State::kRecent},
        {"a", State::kKept}}},
      {"the search of A's files pins the kept one",
       [](CacheRig& r) { r.cache.PinWayTo(*r.Node("a"), true); },
       {.recent = 2, .pinned = 1},
       {{"a", State::kPinned}, {"c", State::kClosed}}},
      {"A let go on the way closes it and all below it",
       [](CacheRig& r) { r.cache.Forget(*r.root, "a"); },
       {},
       {}},
      {"the next search pins its way afresh",
       walk("D", true),
       {.pinned = 1},
       {{"d", State::kPinned}}},
  };
  ASSERT_NO_FATAL_FAILURE(Expect(rig, {"the root alone", {}, {}, {}}));
  for (const Step& step : steps) {
    step.act(rig);
    ASSERT_NO_FATAL_FAILURE(Expect(rig, step));
  }
  EXPECT_EQ(rig.Node("a"), nullptr);
}

// Only so many directories of a way stay pinned; those below them are recent ones, and letting
// the whole way go leaves nothing of it behind.
TEST(DirCacheDescriptors, AWayDeeperThanThePinnedOnesIsLetGoWhole) {
  CacheRig rig({.openDirectories = 4, .keptDirectories = 0});
  constexpr std::size_t kLevels = DirCache::kMostPinned + 8;
  std::string dosPath;
  int fd = ::open(rig.tree.root().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  for (std::size_t level = 0; level < kLevels; ++level) {
    ASSERT_EQ(::mkdirat(fd, "d", 0755), 0);
    const int next = ::openat(fd, "d", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ::close(fd);
    fd = next;
    dosPath += level == 0 ? "D" : "\\D";
  }
  ::close(fd);
  rig.tree.Dir("e");

  DirNode& deepest = rig.Walk(dosPath);
  ASSERT_NO_FATAL_FAILURE(Expect(rig, {"walked down", {}, {.recent = 4}, {}}));
  rig.cache.PinWayTo(deepest, false);
  // The root is on the way too.
  ASSERT_NO_FATAL_FAILURE(Expect(rig, {"searched at the bottom",
                                       {},
                                       {.recent = 4, .pinnedClosed = DirCache::kMostPinned - 1},
                                       {{"d", State::kPinnedClosed}}}));
  rig.cache.Forget(*rig.root, "d");
  ASSERT_NO_FATAL_FAILURE(Expect(rig, {"let go", {}, {}, {}}));
  rig.cache.PinWayTo(rig.Walk("E"), true);
  ASSERT_NO_FATAL_FAILURE(
      Expect(rig, {"searched elsewhere", {}, {.pinned = 1}, {{"e", State::kPinned}}}));
}

}  // namespace
}  // namespace vk::dos::test
