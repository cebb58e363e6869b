// The dosdir diagnostic, run as the program it is.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "dos/host_tree.h"

namespace vk::dos::test {
namespace {

using ::testing::ElementsAre;

struct DosdirRun {
  int exitCode = -1;
  std::vector<std::string> lines;
};

std::string Quote(std::string_view text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

DosdirRun Dosdir(const std::string& arguments) {
  const char* build = std::getenv("VK_BUILD_DIR");
  DosdirRun run;
  if (build == nullptr) return run;
  const std::string command =
      Quote(std::string(build) + "/dosdir") + " " + arguments + " 2>/dev/null";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  char line[512];
  while (std::fgets(line, sizeof line, pipe) != nullptr) {
    std::string text(line);
    if (!text.empty() && text.back() == '\n') text.pop_back();
    run.lines.push_back(text);
  }
  const int status = ::pclose(pipe);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

void SetLocalMtime(const std::string& path, int year, int month, int day, int hour, int minute) {
  struct tm local {};
  local.tm_year = year - 1900;
  local.tm_mon = month - 1;
  local.tm_mday = day;
  local.tm_hour = hour;
  local.tm_min = minute;
  local.tm_isdst = -1;
  const struct timespec times[2] = {{std::mktime(&local), 0}, {std::mktime(&local), 0}};
  ::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW);
}

class DosdirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::getenv("VK_BUILD_DIR") == nullptr) GTEST_SKIP() << "run through ctest";
    tree.File("report.docx.bak", "12345");
    tree.File("schön.bak", "", 0444);
    tree.Dir("sub");
    SetLocalMtime(tree.Path("report.docx.bak"), 2021, 3, 4, 5, 6);
    SetLocalMtime(tree.Path("schön.bak"), 1975, 1, 1, 0, 0);
    SetLocalMtime(tree.Path("sub"), 2107, 12, 31, 23, 59);
    drive = "--drive " + Quote("C=" + tree.root());
  }
  HostTree tree;
  std::string drive;
};

TEST_F(DosdirTest, ListsWhatFindFirstAndNextReturn) {
  const DosdirRun all = Dosdir(drive + " 'C:\\*.*'");
  EXPECT_EQ(all.exitCode, 0);
  EXPECT_THAT(all.lines, ElementsAre("REPORT~1.BAK -----A 5 04.03.2021 05:06",
                                     "SCHÖN.BAK    R----A 0 01.01.1980 00:00",
                                     "SUB          ----D- 0 31.12.2107 23:59"));
  const DosdirRun dirs = Dosdir(drive + " --attr 10 'C:\\*.'");
  EXPECT_THAT(dirs.lines, ElementsAre("SUB          ----D- 0 31.12.2107 23:59"));
  const DosdirRun none = Dosdir(drive + " 'C:\\*.XYZ'");
  EXPECT_EQ(none.exitCode, 1);
  EXPECT_THAT(none.lines, ElementsAre());
  EXPECT_EQ(Dosdir(drive + " 'C:\\NOWHERE\\*.*'").exitCode, 1);
}

// What DOS itself finds: an alias matches by its DOS name, whatever its host name's extension.
TEST_F(DosdirTest, AliasesMatchByTheirDosNames) {
  tree.File("page.tmpl", "1");
  tree.File("data.tmp_keep", "12");
  SetLocalMtime(tree.Path("page.tmpl"), 2020, 1, 2, 3, 4);
  SetLocalMtime(tree.Path("data.tmp_keep"), 2020, 1, 2, 3, 4);
  const DosdirRun run = Dosdir(drive + " 'C:\\*.TMP'");
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_THAT(run.lines, ElementsAre("DATA~1.TMP   -----A 2 02.01.2020 03:04",
                                     "PAGE~1.TMP   -----A 1 02.01.2020 03:04"));
}

TEST_F(DosdirTest, ResolvesDosPathsToHostPaths) {
  const DosdirRun resolved = Dosdir(drive + " --resolve 'C:\\REPORT~1.BAK'");
  EXPECT_EQ(resolved.exitCode, 0);
  EXPECT_THAT(resolved.lines, ElementsAre(tree.Path("report.docx.bak")));
  EXPECT_EQ(Dosdir(drive + " --resolve 'C:\\REPORT.DOCX.BAK'").exitCode, 1);
}

TEST_F(DosdirTest, BadUsageExitsWithTwo) {
  for (const char* arguments : {"", "--attr zz 'C:\\*.*'", "--bogus 'C:\\*.*'",
                                "--drive C 'C:\\*.*'", "'C:\\*.*' 'D:\\*.*'"}) {
    EXPECT_EQ(Dosdir(arguments).exitCode, 2) << arguments;
  }
}

}  // namespace
}  // namespace vk::dos::test
