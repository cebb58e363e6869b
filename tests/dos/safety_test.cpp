// What a deletion tool must never do: follow a symlink, block on a FIFO, delete an entry put
// in place of the one it listed, cross a mount point, or trip over a deep path.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <utility>
#include <vector>

#include "dos/host_tree.h"
#include "pc/dos/dir_cache.h"

namespace vk::dos::test {
namespace {

using ::testing::ElementsAre;

TEST(Safety, SymlinksArePlainEntriesAndNeverFollowed) {
  HostTree outside;
  outside.File("precious.bak", "keep");
  outside.Dir("deep");
  HostTree tree;
  tree.File("target.bak", "target");
  tree.Symlink("todir.bak", outside.root());
  tree.Symlink("tofile.bak", tree.Path("target.bak"));
  tree.Symlink("dangling.bak", "/nonexistent/x");
  Dos dos(ConfigOn(tree));
  EXPECT_THAT(Find(dos, "C:\\*.*", attr::kAll, true),
              ElementsAre("DANGLING.BAK 00", "TARGET.BAK 20", "TODIR.BAK 00", "TOFILE.BAK 00"));
  EXPECT_THAT(Find(dos, "C:\\*.*", attr::kDirectory),
              ElementsAre("DANGLING.BAK", "TARGET.BAK", "TODIR.BAK", "TOFILE.BAK"));
  // Never entered as a directory, never opened.
  FindRecord record;
  EXPECT_FALSE(dos.FindFirst("C:\\TODIR.BAK\\*.*", attr::kAll, record));
  EXPECT_EQ(dos.TakeError(), kPathNotFound);
  EXPECT_FALSE(dos.Delete("C:\\TODIR.BAK\\PRECIOUS.BAK"));
  EXPECT_EQ(dos.Open("C:\\TOFILE.BAK", Access::kRead), -1);
  EXPECT_EQ(dos.TakeError(), kAccessDenied);
  EXPECT_EQ(dos.Create("C:\\TOFILE.BAK"), -1);
  // Deleting removes the link only.
  for (const char* link : {"C:\\TODIR.BAK", "C:\\TOFILE.BAK", "C:\\DANGLING.BAK"}) {
    EXPECT_TRUE(dos.Delete(link)) << link << " " << dos.LastError();
  }
  EXPECT_FALSE(tree.Exists("todir.bak"));
  EXPECT_FALSE(tree.Exists("tofile.bak"));
  EXPECT_EQ(tree.Read("target.bak"), "target");
  EXPECT_EQ(outside.Read("precious.bak"), "keep");
  EXPECT_TRUE(outside.Exists("deep"));
}

TEST(Safety, FifoIsListedAsSystemNeverBlocksAndIsDeletable) {
  HostTree tree;
  tree.Fifo("queue.tmp");
  Dos dos(ConfigOn(tree));
  EXPECT_THAT(Find(dos, "C:\\*.TMP", attr::kAll, true), ElementsAre("QUEUE.TMP 04"));
  EXPECT_THAT(Find(dos, "C:\\*.TMP", 0), ElementsAre());
  const auto start = std::chrono::steady_clock::now();
  for (Access access : {Access::kRead, Access::kWrite, Access::kReadWrite}) {
    EXPECT_EQ(dos.Open("C:\\QUEUE.TMP", access), -1);
    EXPECT_EQ(dos.TakeError(), kAccessDenied);
  }
  EXPECT_EQ(dos.Create("C:\\QUEUE.TMP"), -1);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  EXPECT_TRUE(dos.Delete("C:\\QUEUE.TMP"));
  EXPECT_FALSE(tree.Exists("queue.tmp"));
}

TEST(Safety, AnEntryReplacedSinceTheListingIsNotDeleted) {
  HostTree tree;
  tree.File("victim.bak", "listed");
  tree.File("other.bak", "listed");
  Dos dos(ConfigOn(tree));
  ASSERT_THAT(Find(dos, "C:\\*.BAK"), ElementsAre("OTHER.BAK", "VICTIM.BAK"));
  // Replaced by another file: renamed over it, or deleted and made again.
  tree.File("swap", "replacement");
  ASSERT_EQ(::rename(tree.Path("swap").c_str(), tree.Path("victim.bak").c_str()), 0);
  tree.Remove("other.bak");
  tree.File("other.bak", "recreated");
  EXPECT_FALSE(dos.Delete("C:\\VICTIM.BAK"));
  EXPECT_EQ(dos.TakeError(), kAccessDenied);
  EXPECT_FALSE(dos.Delete("C:\\OTHER.BAK"));
  EXPECT_EQ(dos.TakeError(), kAccessDenied);
  EXPECT_EQ(tree.Read("victim.bak"), "replacement");
  EXPECT_EQ(tree.Read("other.bak"), "recreated");
  // Once listed again, the new entries are the ones shown, and they may go.
  LetClockTick();
  tree.File("touch");
  EXPECT_THAT(Find(dos, "C:\\*.BAK"), ElementsAre("OTHER.BAK", "VICTIM.BAK"));
  EXPECT_TRUE(dos.Delete("C:\\VICTIM.BAK"));
  EXPECT_TRUE(dos.Delete("C:\\OTHER.BAK"));
}

// While the question about a found file is open, anything may change on the host. A delete of
// what was found removes that very entry from where it was found, or nothing; only an entry gone
// from there is reported as gone (error 2).
TEST(Safety, ADeleteIsBoundToTheEntryFoundAndItsDirectories) {
  const auto move = [](HostTree& tree, const char* from, const char* to) {
    ASSERT_EQ(::rename(tree.Path(from).c_str(), tree.Path(to).c_str()), 0) << from;
  };
  struct Case {
    const char* what;
    std::function<void(HostTree&, Dos&, ManualClock&)> change;
    int error;
    std::vector<std::string> left;  // every file left, as HostTree::Files gives them
  };
  const Case cases[] = {
      {"nothing changed", [](HostTree&, Dos&, ManualClock&) {}, kOk, {}},
      {"the directory swapped for a new one with a new file",
       [&](HostTree& tree, Dos&, ManualClock&) {
         move(tree, "a/d", "a/moved");
         tree.File("a/d/x.bak", "new");
       },
       kAccessDenied,
       {"a/d/x.bak=new", "a/moved/x.bak=found"}},
      {"the same, after the cache has met the new directory",
       [&](HostTree& tree, Dos& dos, ManualClock& clock) {
         move(tree, "a/d", "a/moved");
         tree.File("a/d/x.bak", "new");
         clock.Advance(DirCache::kTrustMs);  // the cache looks at the directory's name again
         const int handle = dos.Open("C:\\A\\D\\X.BAK", Access::kRead);
         char text[3] = {};
         EXPECT_EQ(dos.Read(handle, text, sizeof text), 3);
         dos.Close(handle);
         ASSERT_EQ(std::string(text, sizeof text), "new");
       },
       kAccessDenied,
       {"a/d/x.bak=new", "a/moved/x.bak=found"}},
      {"a directory above swapped, the directory moved into the new one",
       [&](HostTree& tree, Dos&, ManualClock&) {
         move(tree, "a", "old");
         tree.Dir("a");
         move(tree, "old/d", "a/d");
       },
       kAccessDenied,
       {"a/d/x.bak=found"}},
      {"the file replaced",
       [](HostTree& tree, Dos&, ManualClock&) {
         tree.Remove("a/d/x.bak");
         tree.File("a/d/x.bak", "new");
       },
       kAccessDenied,
       {"a/d/x.bak=new"}},
      {"a symlink in the directory's place",
       [&](HostTree& tree, Dos&, ManualClock&) {
         move(tree, "a/d", "a/real");
         tree.Symlink("a/d", "real");
       },
       kAccessDenied,
       {"a/real/x.bak=found"}},
      {"the directory renamed away",
       [&](HostTree& tree, Dos&, ManualClock&) { move(tree, "a/d", "a/e"); },
       kPathNotFound,
       {"a/e/x.bak=found"}},
      {"the file gone",
       [](HostTree& tree, Dos&, ManualClock&) { tree.Remove("a/d/x.bak"); },
       kFileNotFound,
       {}},
      {"the directory gone",
       [](HostTree& tree, Dos&, ManualClock&) {
         tree.Remove("a/d/x.bak");
         tree.Remove("a/d");
       },
       kFileNotFound,
       {}},
  };
  // Each case by both proofs of the directories' place: watched, and looked at level by level.
  // The first delete in the watched case, of a file next to the one found, sets the watches up,
  // so that the change is one the watches have to tell.
  for (const bool watched : {true, false}) {
    for (const Case& c : cases) {
      HostTree tree;
      tree.File("a/d/x.bak", "found");
      tree.File("a/d/first.bak", "first");
      ManualClock clock;
      Config config = ConfigOn(tree);
      config.watchPlaces = watched;
      config.clock = &clock;
      Dos dos(std::move(config));
      FindRecord first;
      ASSERT_TRUE(dos.FindFirst("C:\\A\\D\\FIRST.BAK", attr::kAll, first)) << c.what;
      ASSERT_TRUE(dos.DeleteFound("C:\\A\\D\\FIRST.BAK", first)) << c.what;
      FindRecord found;
      ASSERT_TRUE(dos.FindFirst("C:\\A\\D\\*.BAK", attr::kAll, found)) << c.what;
      c.change(tree, dos, clock);
      EXPECT_EQ(dos.DeleteFound("C:\\A\\D\\X.BAK", found), c.error == kOk) << c.what << watched;
      EXPECT_EQ(dos.TakeError(), c.error) << c.what << watched;
      EXPECT_EQ(tree.Files(), c.left) << c.what << watched;
    }
  }
}

// The watch on the way to a directory stands from the first delete there on: later deletes ask
// the host only whether anything happened since. What happens to other names on the way does
// not count; a directory on the way that goes, a mount anywhere, and the end of the events the
// host could hold all do. Setting the watches leaves the working directory where it was.
TEST(Safety, WatchedWaysNoticeWhatHappensBetweenDeletes) {
  struct Case {
    const char* what;
    std::function<void(HostTree&)> change;
    bool deleted;
    std::vector<std::string> left;  // every file left, as HostTree::Files gives them
  };
  const Case cases[] = {
      {"another file made and removed above",
       [](HostTree& tree) {
         tree.File("a/other.txt");
         tree.File("a/b/other.txt");
         tree.Remove("a/other.txt");
       },
       true,
       {"a/b/other.txt="}},
      {"another directory renamed above",
       [](HostTree& tree) {
         tree.Dir("a/side");
         ASSERT_EQ(::rename(tree.Path("a/side").c_str(), tree.Path("a/aside").c_str()), 0);
       },
       true,
       {}},
      {"a directory above swapped, the rest moved into the new one",
       [](HostTree& tree) {
         ASSERT_EQ(::rename(tree.Path("a").c_str(), tree.Path("old").c_str()), 0);
         tree.Dir("a");
         ASSERT_EQ(::rename(tree.Path("old/b").c_str(), tree.Path("a/b").c_str()), 0);
       },
       false,
       {"a/b/d/y.bak=y"}},
      {"the directory itself moved away and a new one put there",
       [](HostTree& tree) {
         ASSERT_EQ(::rename(tree.Path("a/b/d").c_str(), tree.Path("a/moved").c_str()), 0);
         tree.File("a/b/d/y.bak", "new");
       },
       false,
       {"a/b/d/y.bak=new", "a/moved/y.bak=y"}},
      {"the directory above exchanged for a copy",
       [](HostTree& tree) {
         tree.File("copy/d/y.bak", "copy");
         ASSERT_EQ(::rename(tree.Path("a/b").c_str(), tree.Path("b-away").c_str()), 0);
         ASSERT_EQ(::rename(tree.Path("copy").c_str(), tree.Path("a/b").c_str()), 0);
       },
       false,
       {"a/b/d/y.bak=copy", "b-away/d/y.bak=y"}},
  };
  const std::filesystem::path workingDirectory = std::filesystem::current_path();
  for (const Case& c : cases) {
    HostTree tree;
    tree.File("a/b/d/x.bak", "x");
    tree.File("a/b/d/y.bak", "y");
    Dos dos(ConfigOn(tree));
    FindRecord found;
    ASSERT_TRUE(dos.FindFirst("C:\\A\\B\\D\\*.BAK", attr::kAll, found)) << c.what;
    ASSERT_TRUE(dos.DeleteFound("C:\\A\\B\\D\\X.BAK", found)) << c.what;
    EXPECT_EQ(std::filesystem::current_path(), workingDirectory) << c.what;
    ASSERT_TRUE(dos.FindNext(found)) << c.what;
    ASSERT_EQ(found.name, "Y.BAK");
    c.change(tree);
    EXPECT_EQ(dos.DeleteFound("C:\\A\\B\\D\\Y.BAK", found), c.deleted) << c.what;
    dos.ClearError();
    EXPECT_EQ(tree.Files(), c.left) << c.what;
  }
}

TEST(Safety, ASearchEndsWhenItsDirectoryIsReplaced) {
  HostTree tree;
  tree.File("d/a.bak");
  tree.File("d/b.bak");
  ManualClock clock;
  Config config = ConfigOn(tree);
  config.clock = &clock;
  Dos dos(std::move(config));
  FindRecord record;
  ASSERT_TRUE(dos.FindFirst("C:\\D\\*.BAK", attr::kAll, record));
  EXPECT_EQ(record.name, "A.BAK");
  ASSERT_EQ(::rename(tree.Path("d").c_str(), tree.Path("moved").c_str()), 0);
  tree.File("d/a.bak");
  tree.File("d/b.bak");
  clock.Advance(DirCache::kTrustMs);
  uint8_t attributes = 0;
  ASSERT_TRUE(dos.GetAttributes("C:\\D\\A.BAK", attributes));  // the cache meets the new D
  EXPECT_FALSE(dos.FindNext(record));
  EXPECT_EQ(dos.TakeError(), kNoMoreFiles);
}

TEST(Safety, ADirectorySwappedForASymlinkIsNotFollowed) {
  HostTree outside;
  outside.File("sub/precious.bak", "keep");
  HostTree tree;
  tree.File("work/sub/precious.bak", "mine");
  ManualClock clock;
  Config config = ConfigOn(tree);
  config.clock = &clock;
  Dos dos(std::move(config));
  ASSERT_THAT(Find(dos, "C:\\WORK\\SUB\\*.BAK"), ElementsAre("PRECIOUS.BAK"));
  // Between the search and the deletion a directory on the way is moved away and a symlink to
  // another place takes its name.
  ASSERT_EQ(::rename(tree.Path("work").c_str(), tree.Path("moved").c_str()), 0);
  tree.Symlink("work", outside.root());
  clock.Advance(DirCache::kTrustMs);  // the cache looks at the directory's name again
  EXPECT_FALSE(dos.Delete("C:\\WORK\\SUB\\PRECIOUS.BAK"));
  EXPECT_EQ(dos.TakeError(), kPathNotFound);
  EXPECT_EQ(outside.Read("sub/precious.bak"), "keep");
  EXPECT_EQ(tree.Read("moved/sub/precious.bak"), "mine");
  // A new directory of that name is read as what it is.
  tree.Remove("work");
  tree.File("work/sub/fresh.bak");
  clock.Advance(DirCache::kTrustMs);
  EXPECT_THAT(Find(dos, "C:\\WORK\\SUB\\*.BAK"), ElementsAre("FRESH.BAK"));
}

TEST(Safety, AProbeFileIsDeletedOnlyIfItIsStillTheOneMade) {
  HostTree tree;
  Dos dos(ConfigOn(tree));
  const int probe = dos.CreateNew("C:\\$$$$$$$.$$$");
  ASSERT_GE(probe, 0);
  dos.Close(probe);
  tree.Remove("$$$$$$$.$$$");
  tree.File("$$$$$$$.$$$", "someone else's");
  EXPECT_FALSE(dos.Delete("C:\\$$$$$$$.$$$"));
  EXPECT_EQ(tree.Read("$$$$$$$.$$$"), "someone else's");
}

TEST(Safety, MountPointsAreNeverEntered) {
  HostTree tree;
  tree.File("elsewhere/precious.bak", "keep");
  tree.Dir("drive/bind.bak");
  tree.Dir("drive/mem");
  tree.File("drive/own.bak");
  const ScopedMount bind(tree.Path("elsewhere"), tree.Path("drive/bind.bak"), nullptr, MS_BIND);
  const ScopedMount memory("none", tree.Path("drive/mem"), "tmpfs", 0);
  if (!bind.mounted() || !memory.mounted()) GTEST_SKIP() << "mounting is not possible here";
  Config config = ConfigOn(tree);
  config.drives = DriveMapWith({{'C', tree.Path("drive")}});
  Dos dos(std::move(config));
  // Shown as system directories, which a walk asking for directories passes by.
  EXPECT_THAT(Find(dos, "C:\\*.*", attr::kAll, true),
              ElementsAre("BIND.BAK 14", "MEM 14", "OWN.BAK 20"));
  EXPECT_THAT(Find(dos, "C:\\*.*", attr::kDirectory), ElementsAre("OWN.BAK"));
  FindRecord record;
  EXPECT_FALSE(dos.FindFirst("C:\\BIND.BAK\\*.*", attr::kAll, record));
  EXPECT_EQ(dos.TakeError(), kPathNotFound);
  EXPECT_FALSE(dos.Delete("C:\\BIND.BAK\\PRECIOUS.BAK"));
  EXPECT_FALSE(dos.Delete("C:\\BIND.BAK"));
  EXPECT_EQ(dos.Create("C:\\MEM\\NEW.TXT"), -1);
  EXPECT_EQ(dos.TakeError(), kPathNotFound);
  EXPECT_EQ(tree.Read("elsewhere/precious.bak"), "keep");
}

TEST(Safety, ADeleteNeverGoesThroughAMountMadeSinceTheSearch) {
  HostTree tree;
  tree.File("d/x.bak", "found");
  tree.File("d/first.bak", "first");
  tree.File("other/x.bak", "other");
  Dos dos(ConfigOn(tree));
  FindRecord found;
  // A first delete there sets the watch on the way up: the mount must still be noticed.
  ASSERT_TRUE(dos.FindFirst("C:\\D\\FIRST.BAK", attr::kAll, found));
  ASSERT_TRUE(dos.DeleteFound("C:\\D\\FIRST.BAK", found));
  ASSERT_TRUE(dos.FindFirst("C:\\D\\*.BAK", attr::kAll, found));
  {
    const ScopedMount bind(tree.Path("other"), tree.Path("d"), nullptr, MS_BIND);
    if (!bind.mounted()) GTEST_SKIP() << "mounting is not possible here";
    EXPECT_FALSE(dos.DeleteFound("C:\\D\\X.BAK", found));
    EXPECT_EQ(dos.TakeError(), kAccessDenied);
    EXPECT_EQ(tree.Read("other/x.bak"), "other");
  }
  EXPECT_EQ(tree.Read("d/x.bak"), "found");
}

TEST(Safety, PathsFarDeeperThanTheHostLimitWork) {
  HostTree tree;
  // 600 levels of 8-character names: a DOS path of 5,400 characters, a host path beyond
  // PATH_MAX, so only component-wise resolution reaches the bottom.
  constexpr int kLevels = 600;
  std::string dosPath = "C:";
  int fd = ::open(tree.root().c_str(), O_RDONLY | O_DIRECTORY);
  for (int level = 0; level < kLevels; ++level) {
    const std::string name = "level" + std::to_string(100 + level % 900);
    ASSERT_EQ(::mkdirat(fd, name.c_str(), 0755), 0);
    const int next = ::openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY);
    ::close(fd);
    fd = next;
    dosPath += "\\LEVEL" + std::to_string(100 + level % 900);
  }
  const int file = ::openat(fd, "deep.bak", O_WRONLY | O_CREAT, 0644);
  ::close(file);
  ::close(fd);
  ASSERT_GT(dosPath.size(), 4096u);

  Dos dos(ConfigOn(tree));
  EXPECT_THAT(Find(dos, dosPath + "\\*.BAK"), ElementsAre("DEEP.BAK"));
  const int handle = dos.Create(dosPath + "\\NEW.TXT");
  ASSERT_GE(handle, 0) << dos.LastError();
  EXPECT_EQ(dos.Write(handle, "deep", 4), 4);
  dos.Close(handle);
  EXPECT_TRUE(dos.ChangeDirectory(dosPath));
  EXPECT_EQ(dos.CurrentDirectory('C'), dosPath);
  EXPECT_THAT(Find(dos, "*.*", 0), ElementsAre("DEEP.BAK", "NEW.TXT"));
  EXPECT_TRUE(dos.Delete("DEEP.BAK"));
  EXPECT_TRUE(dos.Delete(dosPath + "\\NEW.TXT"));
  EXPECT_THAT(Find(dos, dosPath + "\\*.*", 0), ElementsAre());
  const std::optional<std::string> host = dos.HostPath(dosPath);
  ASSERT_TRUE(host.has_value());
  EXPECT_GT(host->size(), 4096u);
}

TEST(Safety, AnUnreadableDirectoryIsDeniedNotFatal) {
  HostTree tree;
  tree.File("closed/inside.bak");
  ::chmod(tree.Path("closed").c_str(), 0700);
  const int result = RunAsNobody([&] {
    Dos dos(ConfigOn(tree));
    FindRecord record;
    if (dos.FindFirst("C:\\CLOSED\\*.*", attr::kAll, record)) return 1;
    if (dos.TakeError() != kAccessDenied) return 2;
    return dos.FindFirst("C:\\*.*", attr::kAll, record) && record.name == "CLOSED" ? 0 : 3;
  });
  EXPECT_EQ(result, 0);
}

}  // namespace
}  // namespace vk::dos::test
