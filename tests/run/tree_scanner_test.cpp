// The tree scanner on real directory trees: what it records, which paths it hands out, and the
// tree view it draws inside the run window.
#include "run/tree_scanner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "codepage/cp437.h"
#include "run_rig.h"
#include "support/temp_dir.h"

namespace vk::run {
namespace {

using test::RigOptions;
using test::RunRig;
using vk::test::TempDir;

std::vector<std::string> HandedOut(TreeScanner& scanner) {
  std::vector<std::string> paths;
  for (std::string p = scanner.NextDirectory(); !p.empty(); p = scanner.NextDirectory())
    paths.push_back(codepage::Utf8FromCp437(p));
  return paths;
}

struct Scan {
  explicit Scan(const std::string& root, uint8_t mode = kScanAllDirectories, std::string cwd = "")
      : rig(RigOptions{.root = root, .workingDirectory = std::move(cwd)}), scanner(rig.kit) {
    scanner.Init(4, 3, 77, rig.screen.Rows() - 2, 'c');
    scanner.SetScanMode(mode);
    scanner.Build();
  }
  ~Scan() { scanner.Done(); }
  RunRig rig;
  TreeScanner scanner;
};

TEST(TreeScanner, RecordsAndPathsOfASmallTree) {
  TempDir dir;
  dir.Dir("A/A1");
  dir.Dir("A/A2");
  dir.Dir("B");
  dir.File("A/X.TXT");
  Scan s(dir.path());
  ASSERT_EQ(s.scanner.tree().lastIndex(), 5);
  struct Expected {
    uint8_t row, level;
    std::string name, path;
  };
  const std::vector<Expected> expected{{0, 0, "C:\\", "C:\\"},
                                       {0, 1, "A", "C:\\A"},
                                       {0, 2, "A1", "C:\\A\\A1"},
                                       {1, 2, "A2", "C:\\A\\A2"},
                                       {2, 1, "B", "C:\\B"}};
  for (int i = 1; i <= 5; ++i) {
    const TreeRecord r = s.scanner.Record(i);
    const Expected& e = expected[static_cast<std::size_t>(i - 1)];
    EXPECT_EQ(r.row, e.row) << i;
    EXPECT_EQ(r.level, e.level) << i;
    EXPECT_EQ(r.name.Value(), e.name) << i;
    EXPECT_EQ(r.path.Value(), e.path) << i;
  }
  EXPECT_EQ(s.scanner.maxLevel(), 2);
  EXPECT_EQ(s.scanner.maxRow(), 2);
  EXPECT_EQ(HandedOut(s.scanner),
            (std::vector<std::string>{"C:", "C:\\A", "C:\\A\\A1", "C:\\A\\A2", "C:\\B"}));
  EXPECT_EQ(s.scanner.NextDirectory(), "");

  // The tree in the run window: the diagram from column 6, row 5, with the last directory
  // handed out highlighted.
  EXPECT_EQ(s.rig.Text(5, 6, 25), " C:\\──┬─A────┬─A1        ");
  EXPECT_EQ(s.rig.Text(6, 6, 25), "      │      └─A2        ");
  EXPECT_EQ(s.rig.Text(7, 6, 25), "      └ B                ");
  EXPECT_EQ(s.rig.Attr(7, 13), 0xE0);
  EXPECT_EQ(s.rig.Attr(7, 14), 0xE0);
  EXPECT_EQ(s.rig.Attr(7, 15), 0xE0);
  EXPECT_EQ(s.rig.Attr(5, 21), 0x3F);  // A1, a name like any other
  EXPECT_EQ(s.rig.Attr(5, 16), 0x30);  // a connecting line
}

// The progress line follows the walk directory by directory, however fast the walk goes (the
// virtual clock stands still here); which pictures reach a terminal is the terminal's business.
TEST(TreeScanner, ProgressLineShowsEveryDirectoryFound) {
  TempDir dir;
  dir.Dir("A/A1");
  dir.Dir("A/A2");
  dir.Dir("B");
  RunRig rig(RigOptions{.root = dir.path()});
  std::vector<std::string> shown;
  rig.console.onPresent = [&] {
    std::string line = rig.Text(12, 22, 38);
    line.erase(0, line.find_first_not_of(' '));
    line.erase(line.find_last_not_of(' ') + 1);
    if (line.rfind("C:", 0) == 0 && (shown.empty() || shown.back() != line)) shown.push_back(line);
  };
  TreeScanner scanner(rig.kit);
  scanner.Init(4, 3, 77, rig.screen.Rows() - 2, 'c');
  scanner.Build();
  scanner.Done();
  EXPECT_EQ(shown, (std::vector<std::string>{"C:\\A", "C:\\A\\A1", "C:\\A\\A2", "C:\\B"}));
}

TEST(TreeScanner, DriveWithoutSubdirectories) {
  TempDir dir;
  dir.File("ONLY.TXT");
  Scan s(dir.path());
  EXPECT_EQ(s.scanner.tree().lastIndex(), 1);
  EXPECT_EQ(s.scanner.NextDirectory(), "C:");
  // The root's name at column 2 of the diagram, highlighted (as the current directory).
  EXPECT_EQ(s.rig.Text(5, 6, 5), " C:\\ ");
  EXPECT_EQ(s.rig.Attr(5, 7), 0xE5);
  EXPECT_EQ(s.scanner.NextDirectory(), "");
}

TEST(TreeScanner, ScanModeAndHiddenDirectories) {
  TempDir dir;
  dir.Dir("OLD.BAK/SUB");
  dir.Dir("KEEP/INNER");
  dir.Dir(".hidden/SUB");
  dir.Dir("KEEP/.secret");
  {
    Scan s(dir.path(), kScanDirectoriesWithoutExtension);
    EXPECT_EQ(HandedOut(s.scanner),
              (std::vector<std::string>{"C:", "C:\\KEEP", "C:\\KEEP\\INNER"}));
  }
  // Any mode but 0 (a damaged setup file's byte) visits all directories.
  for (uint8_t mode : {kScanAllDirectories, uint8_t{7}}) {
    Scan s(dir.path(), mode);
    EXPECT_EQ(HandedOut(s.scanner), (std::vector<std::string>{"C:", "C:\\KEEP", "C:\\KEEP\\INNER",
                                                              "C:\\OLD.BAK", "C:\\OLD.BAK\\SUB"}));
  }
}

TEST(TreeScanner, SymlinkToADirectoryIsNotEntered) {
  TempDir outside;
  outside.Dir("SECRET/DEEP");
  TempDir dir;
  dir.Dir("REAL");
  dir.Symlink("LINK", outside.path());
  Scan s(dir.path());
  EXPECT_EQ(HandedOut(s.scanner), (std::vector<std::string>{"C:", "C:\\REAL"}));
}

TEST(TreeScanner, DirectoriesDeeperThanTheRecordsPathAreHandedOutWhole) {
  TempDir dir;
  std::string host;
  std::string dos = "C:";
  for (int i = 0; i < 40; ++i) {
    host += (i ? "/" : "") + std::string("LEVEL") + std::to_string(10 + i);
    dos += "\\LEVEL" + std::to_string(10 + i);
  }
  dir.Dir(host);
  ASSERT_GT(dos.size(), 255u);
  Scan s(dir.path());
  const std::vector<std::string> paths = HandedOut(s.scanner);
  ASSERT_EQ(paths.size(), 41u);
  EXPECT_EQ(paths.back(), dos);
  EXPECT_EQ(s.scanner.Record(41).path.Value(), dos.substr(0, 84));
  EXPECT_EQ(s.scanner.Record(41).level, 40);
}

TEST(TreeScanner, CurrentDirectoryIsReadBeforeTheWalkAndShownInItsColour) {
  TempDir dir;
  dir.Dir("WORK");
  dir.Dir("ZZZ");
  Scan s(dir.path(), kScanAllDirectories, dir.Path("WORK"));
  EXPECT_EQ(s.scanner.currentDirectory(), "C:\\WORK");
  EXPECT_EQ(s.scanner.NextDirectory(), "C:");
  EXPECT_EQ(s.rig.Text(5, 14, 4), "WORK");
  EXPECT_EQ(s.rig.Attr(5, 14), 0x3E);
  EXPECT_EQ(s.rig.Attr(6, 14), 0x3F);  // ZZZ
  EXPECT_EQ(s.scanner.NextDirectory(), "C:\\WORK");
  EXPECT_EQ(s.rig.Attr(5, 14), 0xE5);
  EXPECT_EQ(s.rig.Attr(5, 7), 0x3F);  // the root is no longer highlighted
}

TEST(TreeScanner, DriveNotReadyHasOnlyItsRoot) {
  TempDir dir;
  RunRig rig(RigOptions{.root = dir.path()});
  TreeScanner scanner(rig.kit);
  scanner.Init(4, 3, 77, rig.screen.Rows() - 2, 'A');
  scanner.Build();
  EXPECT_EQ(HandedOut(scanner), (std::vector<std::string>{"A:"}));
  scanner.Done();
}

// A tree taller and wider than the run window: the view follows the highlight down and right,
// the margins show where the diagram goes on, and every positioning starts fully left again.
TEST(TreeScanner, ViewScrollsToTheHighlightAndShowsMarginArrows) {
  TempDir dir;
  for (int i = 0; i < 300; ++i) dir.Dir("D" + std::to_string(1000 + i));
  std::string deep = "D1299";
  for (int i = 0; i < 8; ++i) deep += "/LONGNAM" + std::to_string(i);
  dir.Dir(deep);
  Scan s(dir.path());
  const int rows = s.rig.screen.Rows();
  const int lastRow = rows - 4;
  std::string path;
  int32_t index = 0;
  const auto advance = [&](int32_t to) {
    while (index < to) {
      path = codepage::Utf8FromCp437(s.scanner.NextDirectory());
      ++index;
    }
  };
  advance(2);  // C:\D1000, on the root's line
  EXPECT_EQ(s.scanner.rowOffset(), 1);
  EXPECT_EQ(s.rig.Text(4, 13, 1), " ");  // nothing above
  EXPECT_EQ(s.rig.Text(rows - 3, 12, 1), "▼");

  advance(280);
  EXPECT_EQ(path, "C:\\D1278");
  const int line = s.scanner.LineOf(280);
  EXPECT_EQ(line, 278);
  EXPECT_GT(s.scanner.rowOffset(), 255);
  const int screenRow = 3 + line + 3 - s.scanner.rowOffset();
  EXPECT_EQ(screenRow, lastRow);
  EXPECT_EQ(s.rig.Text(screenRow, 12, 7), "├ D1278");
  EXPECT_EQ(s.rig.Attr(screenRow, 14), 0xE0);
  EXPECT_EQ(s.rig.Text(4, 12, 1), "▲");
  EXPECT_EQ(s.rig.Text(rows - 3, 12, 1), "▼");
  // What 280 redraws left on the screen is the diagram's part at the offsets.
  const auto nameOf = [&](int32_t i) { return s.scanner.Record(i).name.Value(); };
  for (int row = 5; row < screenRow; ++row) {
    std::vector<pc::Cell> cells(70);
    s.scanner.diagram().DrawRow(s.scanner.rowOffset() + row - 5, s.scanner.columnOffset(), 70,
                                nameOf, 0, {}, cells.data());
    std::string text;
    for (const auto& c : cells) text.push_back(static_cast<char>(c.ch));
    EXPECT_EQ(s.rig.Text(row, 6, 70), codepage::Utf8FromCp437(text)) << "row " << row;
  }

  advance(309);  // the deepest directory: the view moves right
  EXPECT_EQ(path.substr(path.size() - 8), "LONGNAM7");
  EXPECT_GT(s.scanner.columnOffset(), 1);
  const int deepRow = 3 + s.scanner.LineOf(309) + 3 - s.scanner.rowOffset();
  EXPECT_EQ(s.rig.Text(deepRow, 5, 1), "◄");
  EXPECT_NE(s.rig.Row(deepRow).find("LONGNAM7"), std::string::npos);
  EXPECT_EQ(s.scanner.NextDirectory(), "");
}

}  // namespace
}  // namespace vk::run
