// Files a delete removed are freed in the background: their descriptors are closed on threads of
// their own, every one of them, by the time the drive's free space is asked, the DOS ends or the
// program ends.
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <string>
#include <utility>
#include <vector>

#include "dos/host_tree.h"
#include "pc/dos/host_words.h"
#include "pc/host.h"
#include "pc/pc.h"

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

// The bytes free on the file system of `dir`.
uint64_t FreeBytes(const std::string& dir) {
  struct statvfs vfs {};
  if (::statvfs(dir.c_str(), &vfs) != 0) return 0;
  return static_cast<uint64_t>(vfs.f_bfree) * vfs.f_frsize;
}

// A host on which the program ends: it notes the room free on the file system of `dir` when it
// is to exit, as the real hosts exit with the DOS never ended.
class EndingHost : public pc::Host {
 public:
  struct Exited {
    int code;
  };
  explicit EndingHost(std::string dir) : dir_(std::move(dir)) {}
  pc::Adapter adapter() const override { return pc::Adapter::kVga; }
  bool mousePresent() const override { return false; }
  void Present(const pc::Video&, const pc::Mouse&, bool) override {}
  void PumpInput(pc::Keyboard&, pc::Mouse&, int) override {}
  uint64_t TickMs() override { return 0; }
  void SleepMs(int) override {}
  pc::DateTime Now() override { return {}; }
  void Tone(int) override {}
  void Finish(const pc::Video&) override {}
  [[noreturn]] void Exit(int code) override {
    freeAtExit = FreeBytes(dir_);
    throw Exited{code};
  }

  uint64_t freeAtExit = 0;

 private:
  std::string dir_;
};

// On a file system of its own (nothing else takes or frees room there, and the host frees a file
// of some megabytes there in milliseconds): the room of files deleted right before the end is
// free again when the program ends.
TEST(BackgroundClose, TheProgramEndsOnceEveryFileDeletedIsFreed) {
  HostTree tree;
  tree.Dir("mem");
  const ScopedMount memory("none", tree.Path("mem"), "tmpfs", 0);
  if (!memory.mounted()) GTEST_SKIP() << "mounting is not possible here";
  tree.Dir("mem/d");
  const uint64_t freeBefore = FreeBytes(tree.Path("mem"));
  constexpr int kFiles = 4;
  const std::string content(std::size_t{8} << 20, 'x');
  for (int i = 0; i < kFiles; ++i) tree.File("mem/d/f" + std::to_string(i) + ".bak", content);
  ASSERT_LT(FreeBytes(tree.Path("mem")), freeBefore);
  Config config = ConfigOn(tree);
  config.drives = DriveMapWith({{'C', tree.Path("mem")}});
  EndingHost host(tree.Path("mem"));
  pc::Pc pc(host, std::move(config), {});
  Dos& dos = pc.dos();
  int deleted = 0;
  FindRecord found;
  for (bool more = dos.FindFirst("C:\\D\\*.BAK", attr::kAll, found); more;
       more = dos.FindNext(found)) {
    ASSERT_TRUE(dos.DeleteFound("C:\\D\\" + found.name, found)) << found.name;
    ++deleted;
  }
  ASSERT_EQ(deleted, kFiles);
  try {
    pc.Terminate(3);
  } catch (const EndingHost::Exited& exited) {
    EXPECT_EQ(exited.code, 3);
  }
  EXPECT_EQ(host.freeAtExit, freeBefore);
}

}  // namespace
}  // namespace vk::dos::test
