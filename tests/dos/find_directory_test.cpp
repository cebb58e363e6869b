// The directory search of a tree walk: what a search with the directory attribute hands out,
// without the files.
#include <gtest/gtest.h>

#include <string>
#include <utility>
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

// A walk by the directories it reached, and the searches of its directories, hand out what the
// walk and the searches by DOS paths hand out, with the same attributes, dates and sizes.
TEST(FindDirectory, AWalkByTheDirectoriesReachedIsTheWalkByPaths) {
  HostTree tree;
  tree.File("SUB/INNER/deep note.bak", "12345");
  tree.File("SUB/B.BAK", "1");
  tree.File("SUB/page.tmpl");
  tree.Dir("long directory name/OLD.BAK");
  tree.Dir(".hidden/X");
  tree.File("ROOT.BAK", "22");
  Dos dos(ConfigOn(tree));
  dos.SetSearchedNames({"*.BAK"});
  const auto record = [](const FindRecord& r) {
    return r.name + " " + std::to_string(r.attr) + " " + std::to_string(r.date) + " " +
           std::to_string(r.time) + " " + std::to_string(r.size);
  };
  std::vector<std::string> byHandle;
  std::vector<std::string> byPath;
  const auto walk = [&](const auto& self, const DirHandle& dir, const std::string& path) -> void {
    FindRecord r;
    for (bool more = dos.FindFirstIn(dir, "*.BAK", attr::kAll, r, FindKind::kMatchingHost); more;
         more = dos.FindNext(r)) {
      byHandle.push_back(path + "\\" + record(r));
    }
    for (bool more = dos.FindFirstMatchingHost(path + "\\*.BAK", attr::kAll, r); more;
         more = dos.FindNext(r)) {
      byPath.push_back(path + "\\" + record(r));
    }
    std::vector<std::pair<std::string, DirHandle>> found;
    for (bool more = dos.FindFirstIn(dir, "*.*", attr::kDirectory, r, FindKind::kDirectories); more;
         more = dos.FindNext(r)) {
      if (r.name == "." || r.name == "..") continue;
      byHandle.push_back(path + "\\" + record(r));
      found.emplace_back(r.name, dos.FoundDirectory(r));
      EXPECT_TRUE(found.back().second.valid()) << r.name;
    }
    for (bool more = dos.FindFirstDirectory(path + "\\*.*", attr::kDirectory, r); more;
         more = dos.FindNext(r)) {
      if (r.name != "." && r.name != "..") byPath.push_back(path + "\\" + record(r));
    }
    for (const auto& [name, handle] : found) self(self, handle, path + "\\" + name);
  };
  walk(walk, dos.RootDirectory('C'), "C:");
  EXPECT_EQ(byHandle, byPath);
  EXPECT_EQ(byHandle.size(), 8u);
  // A directory let go since (renamed away through the DOS) cannot be searched by its handle.
  FindRecord r;
  ASSERT_TRUE(
      dos.FindFirstIn(dos.RootDirectory('C'), "SUB", attr::kDirectory, r, FindKind::kDirectories));
  const DirHandle sub = dos.FoundDirectory(r);
  ASSERT_TRUE(dos.Rename("C:\\SUB", "C:\\MOVED"));
  EXPECT_FALSE(dos.FindFirstIn(sub, "*.*", attr::kAll, r));
  EXPECT_EQ(dos.TakeError(), kPathNotFound);
}

}  // namespace
}  // namespace vk::dos::test
