// The directory cache under pressure: with room for one descriptor and a handful of listed
// entries, directories are opened again and read again, and aliases still stay as given.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include "dos/host_tree.h"
#include "pc/dos/dir_cache.h"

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
};

TEST_F(DirCacheTest, AliasesSurviveEvictedListingsAndClosedDescriptors) {
  DirNode& a = Dir("A");
  EXPECT_EQ(HostOf(a, "LONGNA~1.TXT"), "long name 1.txt");
  // The program deletes the first file: the others keep their aliases.
  int error = kOk;
  const uint32_t first = cache.Lookup(a, NameKey::From("LONGNA~1.TXT"), error);
  ASSERT_EQ(::unlinkat(a.fd.get(), "long name 1.txt", 0), 0);
  a.listing->Remove(first);
  cache.Changed(a);
  // Other directories push A's listing and descriptor out of the cache.
  EXPECT_EQ(HostOf(Dir("B"), "LONGNA~3.TXT"), "long name 3.txt");
  EXPECT_EQ(HostOf(Dir("C"), "LONGNA~1.TXT"), "long name 1.txt");
  EXPECT_EQ(a.listing, nullptr);
  EXPECT_FALSE(a.fd.valid());
  // Read again, A still names its files as before.
  DirNode& again = Dir("A");
  EXPECT_EQ(&again, &a);
  EXPECT_EQ(HostOf(again, "LONGNA~1.TXT"), "<none>");
  EXPECT_EQ(HostOf(again, "LONGNA~2.TXT"), "long name 2.txt");
  EXPECT_EQ(HostOf(again, "LONGNA~3.TXT"), "long name 3.txt");
  const uint32_t third = cache.Lookup(again, NameKey::From("LONGNA~3.TXT"), error);
  EXPECT_EQ(cache.Show(again, third), kOk);
  EXPECT_EQ(again.listing->at(third).size, 15u);
}

}  // namespace
}  // namespace vk::dos::test
