// Files by handle, attributes, deletion and renaming.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "dos/host_tree.h"

namespace vk::dos::test {
namespace {

using ::testing::ElementsAre;

std::string ReadAll(Dos& dos, std::string_view path) {
  const int handle = dos.Open(path, Access::kRead);
  if (handle < 0) {
    std::string failed(1, '<');
    failed += std::to_string(dos.TakeError());
    failed += '>';
    return failed;
  }
  std::string content;
  char chunk[7];
  for (int64_t got; (got = dos.Read(handle, chunk, sizeof chunk)) > 0;) {
    content.append(chunk, static_cast<std::size_t>(got));
  }
  dos.Close(handle);
  return content;
}

bool WriteAll(Dos& dos, int handle, std::string_view text) {
  return dos.Write(handle, text.data(), text.size()) == static_cast<int64_t>(text.size());
}

TEST(Files, CreateWriteSeekReadAndSize) {
  HostTree tree;
  tree.Dir("sub");
  Dos dos(ConfigOn(tree));
  const int handle = dos.Create("C:\\SUB\\OUT.TXT");
  ASSERT_GE(handle, 0) << dos.LastError();
  EXPECT_TRUE(WriteAll(dos, handle, "hello world"));
  EXPECT_EQ(dos.Seek(handle, 6, SeekFrom::kStart), 6);
  char word[5] = {};
  EXPECT_EQ(dos.Read(handle, word, 5), 5);
  EXPECT_EQ(std::string(word, 5), "world");
  EXPECT_EQ(dos.Seek(handle, -5, SeekFrom::kEnd), 6);
  EXPECT_EQ(dos.Seek(handle, 2, SeekFrom::kCurrent), 8);
  EXPECT_EQ(dos.FileSize(handle), 11);
  EXPECT_TRUE(dos.Close(handle));
  EXPECT_FALSE(dos.Close(handle));
  EXPECT_EQ(dos.TakeError(), kInvalidHandle);
  EXPECT_EQ(tree.Read("sub/OUT.TXT"), "hello world");
  // The new file shows at once, with its size as written and the time it was written.
  FindRecord record;
  ASSERT_TRUE(dos.FindFirst("C:\\SUB\\OUT.TXT", 0, record));
  EXPECT_EQ(record.size, 11u);
  EXPECT_GE(UnpackStamp(record.date, record.time).year, 2020);
  // Create truncates; a write handle cannot read, a read handle cannot write.
  const int again = dos.Create("C:\\SUB\\OUT.TXT");
  ASSERT_GE(again, 0);
  dos.Close(again);
  EXPECT_EQ(tree.Read("sub/OUT.TXT"), "");
  const int reader = dos.Open("C:\\SUB\\OUT.TXT", Access::kRead);
  EXPECT_EQ(dos.Write(reader, "x", 1), -1);
  EXPECT_EQ(dos.TakeError(), kAccessDenied);
  dos.Close(reader);
  const int writer = dos.Open("C:\\SUB\\OUT.TXT", Access::kWrite);
  EXPECT_EQ(dos.Read(writer, word, 1), -1);
  EXPECT_EQ(dos.TakeError(), kAccessDenied);
  EXPECT_TRUE(WriteAll(dos, writer, "new"));
  dos.Close(writer);
  ASSERT_TRUE(dos.FindFirst("C:\\SUB\\OUT.TXT", 0, record));
  EXPECT_EQ(record.size, 3u);
}

TEST(Files, CreateNewIsExclusive) {
  HostTree tree;
  tree.File("taken.txt", "keep");
  Dos dos(ConfigOn(tree));
  EXPECT_EQ(dos.CreateNew("C:\\TAKEN.TXT"), -1);
  EXPECT_EQ(dos.TakeError(), kFileExists);
  EXPECT_EQ(tree.Read("taken.txt"), "keep");
  const int handle = dos.CreateNew("C:\\$$$$$$$.$$$");
  ASSERT_GE(handle, 0);
  dos.Close(handle);
  EXPECT_TRUE(tree.Exists("$$$$$$$.$$$"));
  EXPECT_EQ(dos.CreateNew("C:\\$$$$$$$.$$$"), -1);
  EXPECT_EQ(dos.TakeError(), kFileExists);
  // Made by someone else since the directory was listed: still refused.
  tree.File("LATE.TXT", "theirs");
  EXPECT_EQ(dos.CreateNew("C:\\LATE.TXT"), -1);
  EXPECT_EQ(dos.TakeError(), kFileExists);
  EXPECT_EQ(tree.Read("LATE.TXT"), "theirs");
}

TEST(Files, OpenAndCreateErrors) {
  HostTree tree;
  tree.File("ro.txt", "locked", 0444);
  tree.File("noext", "plain");
  tree.Dir("dir");
  Dos dos(ConfigOn(tree));
  struct Case {
    const char* path;
    bool create;
    int error;
  };
  const Case cases[] = {
      {"C:\\MISSING.TXT", false, kFileNotFound},
      {"C:\\NODIR\\X.TXT", true, kPathNotFound},
      {"C:\\DIR", false, kAccessDenied},
      {"C:\\DIR", true, kAccessDenied},
      {"C:\\RO.TXT", true, kAccessDenied},
      {"C:\\BAD*.TXT", true, kPathNotFound},
      {"C:\\DIR\\", true, kPathNotFound},
      {"Q:\\X.TXT", true, kInvalidDrive},
      {"B:\\X.TXT", true, kNotReady},
      {"C:\\TOOLONGNAME.TXT", true, kPathNotFound},
  };
  for (const Case& c : cases) {
    const int handle = c.create ? dos.Create(c.path) : dos.Open(c.path, Access::kRead);
    EXPECT_EQ(handle, -1) << c.path;
    EXPECT_EQ(dos.TakeError(), c.error) << c.path;
  }
  // "NAME." is the name without extension.
  EXPECT_EQ(ReadAll(dos, "C:\\NOEXT."), "plain");
  // Read-only files open for reading, never for writing, also for root.
  EXPECT_EQ(ReadAll(dos, "C:\\RO.TXT"), "locked");
  EXPECT_EQ(dos.Open("C:\\RO.TXT", Access::kReadWrite), -1);
  EXPECT_EQ(dos.TakeError(), kAccessDenied);
  EXPECT_EQ(tree.Read("ro.txt"), "locked");
}

TEST(Files, AttributesRead) {
  HostTree tree;
  tree.File("file.txt", "", 0664);
  tree.File("ro.txt", "", 0444);
  tree.Dir("dir");
  tree.File(".hidden");
  Dos dos(ConfigOn(tree));
  struct Case {
    const char* path;
    uint8_t attributes;
  };
  const Case cases[] = {{"C:\\FILE.TXT", 0x20},
                        {"C:\\RO.TXT", 0x21},
                        {"C:\\DIR", 0x10},
                        {"C:\\HIDDEN~1", 0x22},
                        {"C:\\DIR\\NUL", 0x00}};
  for (const Case& c : cases) {
    uint8_t attributes = 0xFF;
    EXPECT_TRUE(dos.GetAttributes(c.path, attributes)) << c.path;
    EXPECT_EQ(attributes, c.attributes) << c.path;
  }
  uint8_t attributes = 0;
  EXPECT_FALSE(dos.GetAttributes("C:\\NONE.TXT", attributes));
  EXPECT_EQ(dos.TakeError(), kFileNotFound);
  EXPECT_FALSE(dos.GetAttributes("C:\\NONE\\X.TXT", attributes));
  EXPECT_EQ(dos.TakeError(), kPathNotFound);
}

TEST(Files, DeleteRemovesFilesOnly) {
  HostTree tree;
  tree.File("a.bak");
  tree.File("ro.bak", "", 0444);
  tree.Dir("dir.bak");
  Dos dos(ConfigOn(tree));
  EXPECT_TRUE(dos.Delete("C:\\A.BAK"));
  EXPECT_FALSE(tree.Exists("a.bak"));
  EXPECT_FALSE(dos.Delete("C:\\A.BAK"));
  EXPECT_EQ(dos.TakeError(), kFileNotFound);
  // Linux needs no permission of the file to delete it, and none is changed.
  EXPECT_TRUE(dos.Delete("C:\\RO.BAK"));
  EXPECT_FALSE(tree.Exists("ro.bak"));
  EXPECT_FALSE(dos.Delete("C:\\DIR.BAK"));
  EXPECT_EQ(dos.TakeError(), kAccessDenied);
  EXPECT_TRUE(tree.Exists("dir.bak"));
  EXPECT_FALSE(dos.Delete("C:\\*.BAK"));
  EXPECT_EQ(dos.TakeError(), kFileNotFound);
}

TEST(Files, DeleteRefusedByTheHostLeavesTheFile) {
  HostTree tree;
  tree.File("locked/file.bak", "stays");
  ::chmod(tree.Path("locked").c_str(), 0555);  // nobody may remove entries here
  const int result = RunAsNobody([&] {
    Dos dos(ConfigOn(tree));
    if (dos.Delete("C:\\LOCKED\\FILE.BAK")) return 1;
    if (dos.TakeError() != kAccessDenied) return 2;
    uint8_t attributes = 0;
    return dos.GetAttributes("C:\\LOCKED\\FILE.BAK", attributes) ? 0 : 3;
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(tree.Read("locked/file.bak"), "stays");
}

TEST(Files, RenameReplacesTheDestinationAtomically) {
  HostTree tree;
  tree.File("setup.cfg", "old");
  tree.File("setup.tmp", "new");
  tree.File("long name.txt", "long");
  tree.Dir("dir");
  tree.Dir("other");
  Dos dos(ConfigOn(tree));
  ASSERT_TRUE(dos.Rename("C:\\SETUP.TMP", "C:\\SETUP.CFG")) << dos.LastError();
  EXPECT_EQ(tree.Read("setup.cfg"), "new");  // the host name of the replaced entry stays
  EXPECT_FALSE(tree.Exists("setup.tmp"));
  EXPECT_THAT(Find(dos, "C:\\SETUP.*"), ElementsAre("SETUP.CFG"));
  EXPECT_EQ(ReadAll(dos, "C:\\SETUP.CFG"), "new");
  // Into another directory, under a new name.
  ASSERT_TRUE(dos.Rename("C:\\LONGNA~1.TXT", "C:\\OTHER\\SHORT.TXT"));
  EXPECT_EQ(tree.Read("other/SHORT.TXT"), "long");
  EXPECT_THAT(Find(dos, "C:\\*.TXT"), ElementsAre());
  EXPECT_THAT(Find(dos, "C:\\OTHER\\*.TXT"), ElementsAre("SHORT.TXT"));
  // Directories are renamed too, and reached under their new name only.
  ASSERT_TRUE(dos.Rename("C:\\OTHER", "C:\\MOVED"));
  EXPECT_EQ(ReadAll(dos, "C:\\MOVED\\SHORT.TXT"), "long");
  EXPECT_EQ(ReadAll(dos, "C:\\OTHER\\SHORT.TXT"), "<3>");
  struct Case {
    const char* from;
    const char* to;
    int error;
  };
  const Case cases[] = {
      {"C:\\NONE.TXT", "C:\\X.TXT", kFileNotFound},
      {"C:\\SETUP.CFG", "C:\\DIR", kAccessDenied},
      {"C:\\SETUP.CFG", "A:\\X.CFG", kNotReady},
      {"C:\\SETUP.CFG", "C:\\BAD?.CFG", kPathNotFound},
      {"C:\\SETUP.CFG", "C:\\NUL", kAccessDenied},
      {"C:\\SETUP.CFG", "C:\\NODIR\\X", kPathNotFound},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(dos.Rename(c.from, c.to)) << c.from << " -> " << c.to;
    EXPECT_EQ(dos.TakeError(), c.error) << c.from << " -> " << c.to;
  }
  EXPECT_EQ(tree.Read("setup.cfg"), "new");
}

TEST(Files, RenameBetweenDrivesIsRefused) {
  HostTree c;
  HostTree d;
  c.File("a.txt");
  Dos dos(ConfigOn(c, d));
  EXPECT_FALSE(dos.Rename("C:\\A.TXT", "D:\\A.TXT"));
  EXPECT_EQ(dos.TakeError(), kNotSameDevice);
  EXPECT_TRUE(c.Exists("a.txt"));
}

}  // namespace
}  // namespace vk::dos::test
