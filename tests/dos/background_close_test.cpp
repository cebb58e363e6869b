// Files a delete removed are freed in the background: their descriptors are closed on threads of
// their own, every one of them, by the time the drive's free space is asked or the DOS ends.
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "dos/host_tree.h"
#include "pc/dos/background_close.h"

namespace vk::dos::test {
namespace {

bool IsOpen(int fd) {
  return ::fcntl(fd, F_GETFD) != -1;
}

std::vector<int> OpenSome(std::size_t count) {
  std::vector<int> fds;
  for (std::size_t i = 0; i < count; ++i) fds.push_back(::open("/dev/null", O_RDONLY | O_CLOEXEC));
  return fds;
}

// The descriptors of the process that name a deleted entry of `dir`.
std::vector<std::string> HeldDeletedIn(const std::string& dir) {
  std::vector<std::string> held;
  DIR* fds = ::opendir("/proc/self/fd");
  if (fds == nullptr) return held;
  while (const dirent* e = ::readdir(fds)) {
    char target[4096];
    const std::string link = std::string("/proc/self/fd/") + e->d_name;
    const ssize_t n = ::readlink(link.c_str(), target, sizeof target - 1);
    if (n <= 0) continue;
    const std::string path(target, static_cast<std::size_t>(n));
    if (path.starts_with(dir) && path.ends_with(" (deleted)")) held.push_back(path);
  }
  ::closedir(fds);
  return held;
}

TEST(BackgroundClose, EveryDescriptorHandedOverIsClosed) {
  struct Case {
    std::size_t threads;
    std::size_t waiting;
    bool settle;  // else the end of the BackgroundClose closes what is left
  };
  for (const Case c : {Case{0, 64, true}, Case{1, 1, true}, Case{4, 3, true}, Case{4, 64, true},
                       Case{2, 8, false}}) {
    const std::vector<int> fds = OpenSome(200);
    {
      BackgroundClose closer(c.threads, c.waiting);
      for (const int fd : fds) closer.Close(UniqueFd(fd));
      closer.Close(UniqueFd());  // nothing to close
      if (c.settle) {
        closer.Settle();
        for (const int fd : fds) ASSERT_FALSE(IsOpen(fd)) << c.threads << " " << c.waiting;
      }
    }
    for (const int fd : fds) EXPECT_FALSE(IsOpen(fd)) << c.threads << " " << c.waiting;
  }
}

TEST(BackgroundClose, AFileDeletedIsGoneAtOnceAndFreedByTheTimeFreeSpaceIsAsked) {
  HostTree tree;
  tree.File("d/x.bak", std::string(1 << 20, 'x'));
  tree.File("d/y.bak", "y");
  {
    Dos dos(ConfigOn(tree));
    FindRecord found;
    ASSERT_TRUE(dos.FindFirst("C:\\D\\*.BAK", attr::kAll, found));
    ASSERT_EQ(found.name, "X.BAK");
    ASSERT_TRUE(dos.DeleteFound("C:\\D\\X.BAK", found));
    EXPECT_FALSE(tree.Exists("d/x.bak"));
    EXPECT_GE(dos.DiskFree('C'), 0);
    EXPECT_TRUE(HeldDeletedIn(tree.root()).empty());
    ASSERT_TRUE(dos.FindNext(found));
    ASSERT_TRUE(dos.DeleteFound("C:\\D\\Y.BAK", found));
  }
  EXPECT_FALSE(tree.Exists("d/y.bak"));
  EXPECT_TRUE(HeldDeletedIn(tree.root()).empty());
  EXPECT_TRUE(tree.Exists("d"));
}

}  // namespace
}  // namespace vk::dos::test
