// The directory cache under pressure: with room for one descriptor and a handful of listed
// entries, directories are opened again and read again, and aliases still stay as given.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include "dos/cache_rig.h"
#include "dos/host_tree.h"
#include "pc/dos/dir_cache.h"
#include "pc/dos/fcb_pattern.h"

namespace vk::dos::test {
namespace {

class DirCacheTest : public ::testing::Test {
 protected:
  DirCacheTest() : cache({/*openDirectories=*/1, /*keptDirectories=*/0, /*listingBytes=*/1}) {
    for (const char* dir : {"a", "b", "c"}) {
      for (const char* file : {"long name 1.txt", "long name 2.txt", "long name 3.txt"}) {
        tree.File(std::string(dir) + "/" + file, file);
      }
    }
    drive.hostRoot = tree.root();
    UniqueFd fd(::open(tree.root().c_str(), O_RDONLY | O_DIRECTORY));
    HostStat st;
    StatFd(fd.get(), st);
    drive.dev = st.id.dev;
    root = cache.AddRoot(drive, std::move(fd), st);
    hostBefore = vk::test::OpenDescriptors();
  }

  // After each step: the cache's invariants hold, and the one recent descriptor it has room for
  // is the directory named (the last one reached).
  void ExpectOpen(const DirNode& dir) {
    EXPECT_EQ(cache.CheckInvariants(), "");
    EXPECT_EQ(DescriptorsOf(cache), Descriptors{.recent = 1});
    EXPECT_EQ(vk::test::OpenDescriptors() - hostBefore, 1u);
    EXPECT_EQ(dir.fd.state(), DescriptorState::kRecent);
  }

  DirNode& Dir(const char* name) {
    DirNode* node = nullptr;
    EXPECT_EQ(cache.Walk(*root, {name}, node), kOk) << name;
    EXPECT_EQ(cache.EnsureListing(*node), kOk);
    return *node;
  }

  std::string HostOf(DirNode& dir, const char* dosName) {
    int error = kOk;
    const uint32_t entry = cache.Lookup(dir, NameKey::From(dosName), error);
    if (entry == Listing::kNone) return "<none>";
    return std::string(dir.listing->HostName(dir.listing->at(entry)));
  }

  HostTree tree;
  DriveRoot drive;
  DirCache cache;
  DirNode* root = nullptr;
  std::size_t hostBefore = 0;
};

TEST_F(DirCacheTest, AliasesSurviveEvictedListingsAndClosedDescriptors) {
  DirNode& a = Dir("A");
  ExpectOpen(a);
  EXPECT_EQ(HostOf(a, "LONGNA~1.TXT"), "long name 1.txt");
  // The program deletes the first file: the others keep their aliases.
  int error = kOk;
  const uint32_t first = cache.Lookup(a, NameKey::From("LONGNA~1.TXT"), error);
  ASSERT_EQ(::unlinkat(a.fd.get(), "long name 1.txt", 0), 0);
  a.listing->Remove(first);
  cache.Changed(a);
  ExpectOpen(a);
  // Other directories push A's listing and descriptor out of the cache.
  DirNode& b = Dir("B");
  ExpectOpen(b);
  EXPECT_EQ(HostOf(b, "LONGNA~3.TXT"), "long name 3.txt");
  DirNode& c = Dir("C");
  ExpectOpen(c);
  EXPECT_EQ(HostOf(c, "LONGNA~1.TXT"), "long name 1.txt");
  EXPECT_EQ(a.listing, nullptr);
  EXPECT_FALSE(a.fd.valid());
  EXPECT_EQ(a.fd.state(), DescriptorState::kClosed);
  EXPECT_EQ(b.fd.state(), DescriptorState::kClosed);
  // Read again, A still names its files as before.
  DirNode& again = Dir("A");
  ExpectOpen(again);
  EXPECT_EQ(&again, &a);
  EXPECT_EQ(HostOf(again, "LONGNA~1.TXT"), "<none>");
  EXPECT_EQ(HostOf(again, "LONGNA~2.TXT"), "long name 2.txt");
  EXPECT_EQ(HostOf(again, "LONGNA~3.TXT"), "long name 3.txt");
  const uint32_t third = cache.Lookup(again, NameKey::From("LONGNA~3.TXT"), error);
  EXPECT_EQ(cache.UpdateShown(again, third), kOk);
  EXPECT_EQ(again.listing->at(third).size, 15u);
  ExpectOpen(again);
  EXPECT_EQ(c.fd.state(), DescriptorState::kClosed);
}

// A listing that leaves keeps what a search for the searched names finds: such a search of the
// unchanged directory reads it no more, any other search does, and so does any search once the
// directory changed.
TEST_F(DirCacheTest, AListingThatLeftStillAnswersASearchForTheSearchedNames) {
  tree.File("a/x.bak", "x");
  tree.File("a/long name.bak", "y");
  const FcbPattern backups("*.BAK");
  cache.SetSearchedNames({backups});
  ::usleep(60 * 1000);  // a directory read right after a change is read again when next looked at
  DirNode& a = Dir("A");
  ExpectOpen(a);
  ExpectOpen(Dir("B"));  // A's listing leaves
  const uint64_t read = cache.reads();
  EXPECT_EQ(a.listing, nullptr);
  EXPECT_FALSE(a.keptMatches.view().empty());
  bool searchedOnly = false;
  ASSERT_EQ(cache.Refresh(a, true), kOk);
  ASSERT_EQ(cache.EnsureSearchable(a, backups, searchedOnly), kOk);
  ExpectOpen(a);
  EXPECT_TRUE(searchedOnly);
  ASSERT_NE(a.listing, nullptr);
  EXPECT_TRUE(a.listing->partial());
  EXPECT_EQ(cache.reads(), read);
  std::vector<std::string> names;
  for (const uint32_t i : a.listing->Order(true)) names.push_back(a.listing->at(i).name.Text());
  EXPECT_EQ(names, (std::vector<std::string>{"LONGNA~1.BAK", "X.BAK"}));
  EXPECT_EQ(HostOf(a, "LONGNA~1.BAK"), "long name.bak");
  EXPECT_EQ(cache.reads(), read);

  ASSERT_EQ(cache.EnsureSearchable(a, FcbPattern("*.TXT"), searchedOnly), kOk);
  ExpectOpen(a);
  EXPECT_FALSE(searchedOnly);
  EXPECT_EQ(cache.reads(), read + 1);

  ExpectOpen(Dir("C"));  // A's listing leaves again
  LetClockTick();
  tree.File("a/new.bak");
  const uint64_t beforeChange = cache.reads();
  ASSERT_EQ(cache.Refresh(a, true), kOk);
  ExpectOpen(a);
  EXPECT_EQ(cache.reads(), beforeChange + 1);
  EXPECT_EQ(HostOf(a, "NEW.BAK"), "new.bak");
  EXPECT_EQ(HostOf(a, "LONGNA~2.TXT"), "long name 2.txt");
  ExpectOpen(a);
}

}  // namespace
}  // namespace vk::dos::test
