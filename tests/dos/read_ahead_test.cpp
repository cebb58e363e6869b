// A walk of the tree as the tree view makes it, then the searches of its directories for the
// rules' names, with directories read ahead: what they hand out (names, aliases, attributes,
// dates, sizes, in their order) is the same with any number of readers; a directory changed or
// replaced after it was read ahead shows as it is when the walk comes to it; a mount point is
// neither entered nor read below.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <utility>
#include <vector>

#include "dos/host_tree.h"

namespace vk::dos::test {
namespace {

std::string Record(const std::string& path, const FindRecord& r) {
  return path + "\\" + r.name + " " + std::to_string(r.attr) + " " + std::to_string(r.date) + " " +
         std::to_string(r.time) + " " + std::to_string(r.size);
}

// The tree view's walk with `pattern` ("*.*", or "*." leaving out directories with an
// extension), then a search of each directory for *.BAK as the run makes it.
std::vector<std::string> RunOf(Dos& dos, const std::string& pattern, int pauseUs = 0) {
  std::vector<std::string> lines;
  std::vector<std::pair<std::string, DirHandle>> walked;
  const auto walk = [&](const auto& self, const DirHandle& dir, const std::string& path) -> void {
    walked.emplace_back(path, dir);
    FindRecord r;
    for (bool more = dos.FindFirstIn(dir, pattern, attr::kDirectory, r, FindKind::kDirectories);
         more; more = dos.FindNext(r)) {
      if (r.name == "." || r.name == "..") continue;
      lines.push_back(Record(path, r));
      if (pauseUs > 0) ::usleep(static_cast<useconds_t>(pauseUs));
      self(self, dos.FoundDirectory(r), path + "\\" + r.name);
    }
  };
  walk(walk, dos.RootDirectory('C'), "C:");
  for (const auto& [path, dir] : walked) {
    FindRecord r;
    for (bool more = dos.FindFirstIn(dir, "*.BAK", attr::kAll, r, FindKind::kMatchingHost); more;
         more = dos.FindNext(r)) {
      lines.push_back(Record(path, r));
    }
  }
  return lines;
}

// Some hundreds of directories: plain names, long and mixed-case ones seen by their aliases,
// names with extensions, hidden ones, each with a few files.
void MakeTree(HostTree& tree) {
  std::vector<std::string> dirs = {""};
  const char* const kinds[] = {"SUB%d",     "long directory %d", "Mixed.Case_%d",
                               "DIR%d.EXT", ".hidden%d",         "Seite %d.bak"};
  for (int i = 0; i < 300; ++i) {
    const std::string& parent = dirs[static_cast<std::size_t>(i * 7919) % dirs.size()];
    char name[64];
    std::snprintf(name, sizeof name, kinds[i % 6], i);
    const std::string dir = parent.empty() ? name : parent + "/" + name;
    tree.Dir(dir);
    tree.File(dir + "/f" + std::to_string(i) + ".bak",
              std::string(static_cast<std::size_t>(i), 'x'));
    tree.File(dir + "/Page " + std::to_string(i) + ".BAK");
    tree.File(dir + "/page.tmpl");
    dirs.push_back(dir);
  }
}

Config WithReaders(const HostTree& tree, std::size_t readers) {
  Config config = ConfigOn(tree);
  config.readers = readers;
  return config;
}

TEST(ReadAhead, TheRunIsTheSameWithAnyNumberOfReaders) {
  HostTree tree;
  MakeTree(tree);
  for (const std::string pattern : {"*.*", "*."}) {
    Dos alone(ConfigOn(tree));
    alone.SetSearchedNames({"*.BAK"});
    const std::vector<std::string> expected = RunOf(alone, pattern);
    ASSERT_GT(expected.size(), 50u) << pattern;
    for (const std::size_t readers : {1u, 4u, 8u}) {
      Dos dos(WithReaders(tree, readers));
      dos.SetSearchedNames({"*.BAK"});
      EXPECT_EQ(RunOf(dos, pattern), expected) << readers << " readers, " << pattern;
      // Once more, from what the first run left in the cache.
      EXPECT_EQ(RunOf(dos, pattern), expected) << readers << " readers, again, " << pattern;
    }
  }
  // A walk slower than its readers takes what they read.
  Dos dos(WithReaders(tree, 2));
  dos.SetSearchedNames({"*.BAK"});
  Dos alone(ConfigOn(tree));
  alone.SetSearchedNames({"*.BAK"});
  EXPECT_EQ(RunOf(dos, "*.*", 300), RunOf(alone, "*.*"));
  EXPECT_GT(dos.DirectoriesReadAhead(), 100u);
}

TEST(ReadAhead, WhatChangedAfterTheReadingShowsWhenTheWalkComes) {
  HostTree tree;
  tree.File("A/a.bak");
  tree.File("B/b.bak");
  tree.File("C/c.bak");
  tree.File("D/d.bak");
  ManualClock clock;
  Config config = WithReaders(tree, 2);
  config.clock = &clock;
  Dos dos(config);
  dos.SetSearchedNames({"*.BAK"});
  FindRecord r;
  ASSERT_TRUE(
      dos.FindFirstIn(dos.RootDirectory('C'), "*.*", attr::kDirectory, r, FindKind::kDirectories));
  EXPECT_EQ(r.name, "A");
  // The readers have read B, C and D by now; then B gains a directory and a backup, and C
  // becomes another directory, a while before the walk comes to them.
  ::usleep(200'000);
  LetClockTick();
  tree.File("B/NEW/n.bak");
  tree.File("B/late.bak");
  ASSERT_EQ(::rename(tree.Path("C").c_str(), tree.Path("OLDC").c_str()), 0);
  tree.File("C/other.bak");
  clock.Advance(1000);
  std::vector<std::string> seen;
  const auto walk = [&](const auto& self, const DirHandle& dir, const std::string& path) -> void {
    FindRecord f;
    for (bool more = dos.FindFirstIn(dir, "*.BAK", attr::kAll, f, FindKind::kMatchingHost); more;
         more = dos.FindNext(f)) {
      seen.push_back(path + "\\" + f.name);
    }
    FindRecord d;
    for (bool more = dos.FindFirstIn(dir, "*.*", attr::kDirectory, d, FindKind::kDirectories); more;
         more = dos.FindNext(d)) {
      if (d.name != "." && d.name != "..") self(self, dos.FoundDirectory(d), path + "\\" + d.name);
    }
  };
  for (bool more = true; more; more = dos.FindNext(r)) {
    if (r.name == "OLDC") continue;  // came after the walk had read the root
    walk(walk, dos.FoundDirectory(r), "C:\\" + r.name);
  }
  EXPECT_EQ(seen,
            (std::vector<std::string>{"C:\\A\\A.BAK", "C:\\B\\B.BAK", "C:\\B\\LATE.BAK",
                                      "C:\\B\\NEW\\N.BAK", "C:\\C\\OTHER.BAK", "C:\\D\\D.BAK"}));
}

TEST(ReadAhead, NothingIsReadBelowAMountPoint) {
  HostTree tree;
  tree.File("A/a.bak");
  tree.Dir("mem");
  tree.File("Z/z.bak");
  const ScopedMount memory("none", tree.Path("mem"), "tmpfs", 0);
  if (!memory.mounted()) GTEST_SKIP() << "mounting is not possible here";
  ASSERT_EQ(::mkdir((tree.Path("mem") + "/X").c_str(), 0755), 0);
  Dos dos(WithReaders(tree, 4));
  dos.SetSearchedNames({"*.BAK"});
  Dos alone(ConfigOn(tree));
  alone.SetSearchedNames({"*.BAK"});
  const std::vector<std::string> expected = RunOf(alone, "*.*");
  EXPECT_EQ(RunOf(dos, "*.*", 1000), expected);
  for (const std::string& line : expected) EXPECT_EQ(line.find("MEM"), std::string::npos) << line;
}

}  // namespace
}  // namespace vk::dos::test
