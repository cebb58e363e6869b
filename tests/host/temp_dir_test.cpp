/*
 * Tests the temporary folder that other tests build their file trees in. The first test fills one
 * with awkward entries and lets it go out of scope, then looks from outside at what is left. The
 * second checks that a body run without root's powers really meets permission errors.
 */
#include "support/temp_dir.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <ctime>
#include <string>

namespace vk::test {
namespace {

TEST(TempDir, MakesTreesAndRemovesThemWhateverTheirPermissions) {
  std::string root;
  {
    TempDir dir;
    root = dir.path();
    dir.File("a/b/c.bak", "inhalt");
    // 5 GiB, more than 32 bits can count.
    dir.FileOfSize("big.tmp", uint64_t{5} << 30);
    dir.Dir("empty/deeper");
    dir.Symlink("a/link", "/etc");
    dir.Fifo("a/pipe");
    dir.Chmod("a/b", 0);
    EXPECT_EQ(dir.Mode("a/b"), 0u);
    dir.Chmod("a/b", 0755);
    EXPECT_EQ(dir.Read("a/b/c.bak"), "inhalt");
    // The folder is left without permissions on purpose, so the removal at the end of the scope
    // has to get past that.
    dir.Chmod("a/b", 0);

    struct stat st {};
    ASSERT_EQ(stat(dir.Path("big.tmp").c_str(), &st), 0);
    EXPECT_EQ(static_cast<uint64_t>(st.st_size), uint64_t{5} << 30);
    EXPECT_TRUE(dir.Exists("a/link"));
    EXPECT_TRUE(dir.Exists("empty/deeper"));
    ASSERT_EQ(lstat(dir.Path("a/pipe").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));

    // The time belongs to the link itself, hence lstat here and stat on /etc below.
    dir.SetMtime("a/link", Stamp{1999, 12, 31, 23, 59, 58});
    ASSERT_EQ(lstat(dir.Path("a/link").c_str(), &st), 0);
    std::tm local{};
    localtime_r(&st.st_mtime, &local);
    EXPECT_EQ(local.tm_year + 1900, 1999);
    EXPECT_EQ(local.tm_sec, 58);
    ASSERT_EQ(stat("/etc", &st), 0);
    localtime_r(&st.st_mtime, &local);
    EXPECT_NE(local.tm_year + 1900, 1999) << "the link's target keeps its time";
  }
  EXPECT_NE(access(root.c_str(), F_OK), 0) << "the tree is gone";
  EXPECT_EQ(access("/etc", F_OK), 0) << "and what a link pointed to is not touched";
}

TEST(TempDir, RunsABodyWithoutRootsPowers) {
  TempDir dir;
  dir.File("locked/x.bak", "x");
  dir.Chmod("locked", 0500);
  // Root could write here despite mode 0500, so the check would fail when run as root.
  int result = RunUnprivileged([&] {
    int fd = open(dir.Path("locked/new.tmp").c_str(), O_CREAT | O_WRONLY, 0644);
    return fd < 0 && errno == EACCES ? 0 : 1;
  });
  EXPECT_EQ(result, 0) << "writing into a read-only directory is denied";
  EXPECT_FALSE(dir.Exists("locked/new.tmp"));
}

}  // namespace
}  // namespace vk::test
