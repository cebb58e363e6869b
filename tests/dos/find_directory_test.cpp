// The directory search of a tree walk: what a search with the directory attribute hands out,
// without the files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dos/host_tree.h"

namespace vk::dos::test {
namespace {

std::vector<std::string> Directories(Dos& dos, const std::string& pattern, bool directoriesOnly) {
  std::vector<std::string> names;
  FindRecord r;
  bool found = directoriesOnly ? dos.FindFirstDirectory(pattern, attr::kDirectory, r)
                               : dos.FindFirst(pattern, attr::kDirectory, r);
  for (; found; found = dos.FindNext(r)) {
    if ((r.attr & attr::kDirectory) != 0) names.push_back(r.name);
  }
  return names;
}

TEST(FindDirectory, HandsOutWhatTheDirectorySearchGivesWithoutTheFiles) {
  HostTree tree;
  tree.Dir("SUB/INNER");
  tree.Dir("OLD.BAK");
  tree.Dir(".hidden");
  tree.Dir("long directory name");
  tree.File("A.TXT");
  tree.File("SUB/B.TXT");
  tree.Fifo("PIPE");
  tree.Symlink("LINK", tree.root());
  Dos dos(ConfigOn(tree));
  for (const std::string pattern : {"C:\\*.*", "C:\\*.", "C:\\SUB\\*.*", "C:\\O*.BAK"}) {
    EXPECT_EQ(Directories(dos, pattern, true), Directories(dos, pattern, false)) << pattern;
  }
  EXPECT_EQ(Directories(dos, "C:\\*.*", true),
            (std::vector<std::string>{"LONGDI~1", "OLD.BAK", "SUB"}));
  EXPECT_EQ(Directories(dos, "C:\\SUB\\*.*", true), (std::vector<std::string>{".", "..", "INNER"}));
  FindRecord r;
  ASSERT_TRUE(dos.FindFirstDirectory("C:\\*.*", attr::kDirectory, r));
  EXPECT_EQ(r.name, "LONGDI~1");  // the file A.TXT before it is passed over
  EXPECT_FALSE(dos.FindFirstDirectory("C:\\A.TXT", attr::kDirectory, r));
  EXPECT_FALSE(dos.FindFirstDirectory("C:\\LPT1", attr::kDirectory, r));
  ASSERT_TRUE(dos.FindFirstDirectory("C:\\SUB", attr::kDirectory, r));
  EXPECT_EQ(r.name, "SUB");
}

}  // namespace
}  // namespace vk::dos::test
