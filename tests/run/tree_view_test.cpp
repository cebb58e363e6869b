// The tree view in the run window, step by step: after every directory the scanner hands out,
// the visible area and its margin show exactly the diagram's part at the view's offsets, the
// margin arrows and the highlight, however the view got there, and a step puts only the lines
// that changed; and the same for the painter alone, with the view moved anywhere.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <ostream>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "codepage/cp437.h"
#include "run/tree_glyphs.h"
#include "run/tree_scanner.h"
#include "run/tree_view_painter.h"
#include "run_rig.h"
#include "support/temp_dir.h"

namespace vk::run {
namespace {

using test::RigOptions;
using test::RunRig;
using vk::test::TempDir;

constexpr uint8_t kLines = 0x30;
constexpr uint8_t kNames = 0x3F;
constexpr uint8_t kCurrentName = 0x3E;
constexpr uint8_t kHighlight = 0xE0;
constexpr uint8_t kCurrentHighlight = 0xE5;
// Characters of the diagram and the margin, in code page 437.
using tree_glyph::kCornerUp;
using tree_glyph::kLineV;
using tree_glyph::kTeeDown;
using tree_glyph::kTeeRight;
constexpr uint8_t kUp = tree_glyph::kArrowUp;
constexpr uint8_t kDown = tree_glyph::kArrowDown;
constexpr uint8_t kLeft = tree_glyph::kArrowLeft;
constexpr uint8_t kRight = tree_glyph::kArrowRight;

// The frame corners the scanner is given; all zero stands for the run window's.
struct Corners {
  int left = 0, top = 0, right = 0, bottom = 0;
};

// Drives to show.
void FlatDrive(TempDir& d) {  // more directories than a screen has rows
  for (int i = 0; i < 60; ++i) d.Dir("D" + std::to_string(100 + i));
}
void DeepChains(TempDir& d) {  // levels far beyond the width, with siblings on every level
  for (const char* top : {"ALPHA", "BETA", "GAMMA"}) {
    std::string path = top;
    for (int level = 2; level <= 10; ++level) {
      d.Dir(path + "/SIDE" + std::to_string(level));
      path += "/LONGNAM" + std::to_string(level);
    }
    d.Dir(path);
  }
}
void MixedDrive(TempDir& d) {  // a random tree of names of every length
  std::mt19937 random(1993);
  std::vector<std::string> dirs{""};
  std::set<std::string> made;
  while (made.size() < 150) {
    const std::string& parent = dirs[random() % dirs.size()];
    if (std::count(parent.begin(), parent.end(), '/') >= 9) continue;
    std::string name;
    for (std::size_t n = 1 + random() % 8; name.size() < n;)
      name += "ABCDEFGHIJ0123"[random() % 14];
    const std::string path = parent.empty() ? name : parent + "/" + name;
    if (!made.insert(path).second) continue;
    d.Dir(path);
    dirs.push_back(path);
  }
}

// A scanner on a drive, shown on a screen of 25, 28 or 50 rows.
struct View {
  View(void (*shape)(TempDir&), int rows, Corners at, const std::string& cwd)
      : rig((shape(dir),
             RigOptions{.root = dir.path(), .workingDirectory = cwd.empty() ? "" : dir.Path(cwd)})),
        scanner(rig.kit) {
    if (rows != 25) {
      const auto height = static_cast<uint8_t>(rows == 28 ? 14 : 8);
      std::vector<uint8_t> glyphs(256 * std::size_t{height}, 0x18);
      rig.pc.video().LoadUserFont(0, height, 256, 0, true, glyphs.data());
      rig.screen.Redetect();
    }
    corners = at.right != 0 ? at : Corners{4, 3, 77, rig.screen.Rows() - 2};
    scanner.Init(corners.left, corners.top, corners.right, corners.bottom, 'c');
    scanner.Build();
    for (int32_t i = scanner.tree().firstIndex(); i <= scanner.tree().lastIndex(); ++i) {
      if (scanner.FullPath(i) == scanner.currentDirectory()) {
        current = i;
        break;
      }
    }
  }
  ~View() { scanner.Done(); }

  // The area and the margin around it.
  int regionLeft() const { return corners.left + 1; }
  int regionTop() const { return corners.top + 1; }
  int width() const { return corners.right - corners.left - 1; }
  int height() const { return corners.bottom - corners.top - 1; }

  TempDir dir;
  RunRig rig;
  TreeScanner scanner;
  Corners corners;
  int32_t current = 0;  // the drive's current directory
};

using Picture = std::vector<std::vector<pc::Cell>>;

// The region as the view has to show it: the diagram from the offsets on in the area; around it
// ▲ over the lines that go on upwards, ▼ under those that go on downwards, ◄ and ► beside the
// rows that go on to the left and right; and the selected directory's name highlighted.
Picture Expected(const View& v, const ViewPosition& at) {
  const TreeScanner& s = v.scanner;
  const int w = v.width();
  const int h = v.height();
  Picture p(static_cast<std::size_t>(h),
            std::vector<pc::Cell>(static_cast<std::size_t>(w), pc::Cell{' ', kLines}));
  const auto nameOf = [&](int32_t i) { return s.Record(i).name.Value(); };
  for (int r = 1; r < h - 1; ++r) {
    s.diagram().DrawRow(at.row + r - 1, at.column, w - 2, nameOf, v.current,
                        {kLines, kNames, kCurrentName}, &p[static_cast<std::size_t>(r)][1]);
  }
  const auto cell = [&](int r, int c) -> pc::Cell& {
    return p[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
  };
  const auto oneOf = [](uint8_t ch, std::initializer_list<uint8_t> set) {
    return std::find(set.begin(), set.end(), ch) != set.end();
  };
  for (int c = 1; c < w - 1; ++c) {
    if (oneOf(cell(1, c).ch, {kLineV, kCornerUp, kTeeRight})) cell(0, c).ch = kUp;
    if (oneOf(cell(h - 2, c).ch, {kLineV, kTeeDown, kTeeRight})) cell(h - 1, c).ch = kDown;
  }
  for (int r = 1; r < h - 1; ++r) {
    if (!oneOf(cell(r, 1).ch, {' ', kLineV, kCornerUp, kTeeRight})) cell(r, 0).ch = kLeft;
    if (!oneOf(cell(r, w - 2).ch, {' ', kLineV})) cell(r, w - 1).ch = kRight;
  }
  const int32_t selected = at.selected;
  const std::string text = " " + s.Record(selected).name.Value() + " ";
  const int row = v.corners.top + 3 + s.LineOf(selected) - at.row - v.regionTop();
  const int col = v.corners.left + 1 + TreeColumn(s.LevelOf(selected), s.diagram().nameWidth()) -
                  at.column - v.regionLeft();
  const uint8_t attr = selected == v.current ? kCurrentHighlight : kHighlight;
  for (int k = 0; k < static_cast<int>(text.size()); ++k) {
    if (row >= 0 && row < h && col + k >= 0 && col + k < w)
      cell(row, col + k) = pc::Cell{static_cast<uint8_t>(text[static_cast<std::size_t>(k)]), attr};
  }
  return p;
}

// A row's characters, and its attributes as one letter per cell.
std::string TextOf(const std::vector<pc::Cell>& cells) {
  std::string text;
  for (const pc::Cell& c : cells) text.push_back(static_cast<char>(c.ch));
  return codepage::Utf8FromCp437(text);
}
std::string AttrsOf(const std::vector<pc::Cell>& cells) {
  constexpr std::pair<uint8_t, char> kLetters[] = {{kLines, '.'},
                                                   {kNames, 'n'},
                                                   {kCurrentName, 'c'},
                                                   {kHighlight, 'h'},
                                                   {kCurrentHighlight, 'H'}};
  std::string letters;
  for (const pc::Cell& c : cells) {
    char letter = '?';
    for (const auto& [attr, l] : kLetters) letter = attr == c.attr ? l : letter;
    letters += letter;
  }
  return letters;
}

// The region's cells as the screen shows them.
Picture Shown(const View& v) {
  Picture p;
  for (int r = 0; r < v.height(); ++r) {
    p.emplace_back();
    for (int c = 0; c < v.width(); ++c)
      p.back().push_back(v.rig.pc.video().At(v.regionTop() + r - 1, v.regionLeft() + c - 1));
  }
  return p;
}

// Where the scanner's view stands.
ViewPosition PositionOf(const TreeScanner& s) {
  return ViewPosition{s.rowOffset(), s.columnOffset(), s.selected()};
}

// The rows where the screen differs from what the view at `at` has to show; empty when none.
std::string Differences(const View& v, const ViewPosition& at) {
  const Picture want = Expected(v, at);
  const Picture got = Shown(v);
  std::string out;
  for (std::size_t r = 0; r < want.size(); ++r) {
    if (want[r] == got[r]) continue;
    out += "region row " + std::to_string(r) + "\n  shown    " + TextOf(got[r]) + "\n           " +
           AttrsOf(got[r]) + "\n  expected " + TextOf(want[r]) + "\n           " +
           AttrsOf(want[r]) + "\n";
  }
  return out;
}

struct StepCase {
  const char* name;
  void (*shape)(TempDir&);
  int rows;
  Corners corners;
  const char* cwd;
  bool scrollsDown;   // the view moves down the diagram on the way
  bool scrollsRight;  // and to the right for deep directories, and back
};

void PrintTo(const StepCase& c, std::ostream* os) {
  *os << c.name;
}

class TreeViewSteps : public testing::TestWithParam<StepCase> {};

TEST_P(TreeViewSteps, EveryStepShowsTheDiagramAtTheOffsetsWithArrowsAndHighlight) {
  const StepCase& c = GetParam();
  View v(c.shape, c.rows, c.corners, c.cwd);
  int maxRowOffset = 1;
  bool wasRight = false;
  bool backLeft = false;
  int stoodStill = 0;  // steps on which only the highlight moved
  int rowOffset = 0;
  int columnOffset = 0;
  int step = 0;
  for (std::string path = v.scanner.NextDirectory(); !path.empty();
       path = v.scanner.NextDirectory(), ++step) {
    ASSERT_EQ(Differences(v, PositionOf(v.scanner)), "")
        << "step " << step << ", " << codepage::Utf8FromCp437(path);
    if (v.scanner.rowOffset() == rowOffset && v.scanner.columnOffset() == columnOffset)
      ++stoodStill;
    rowOffset = v.scanner.rowOffset();
    columnOffset = v.scanner.columnOffset();
    maxRowOffset = std::max(maxRowOffset, rowOffset);
    backLeft = backLeft || (wasRight && columnOffset == 1);
    wasRight = columnOffset > 1;
  }
  EXPECT_EQ(step, v.scanner.tree().lastIndex());
  EXPECT_EQ(maxRowOffset > 1, c.scrollsDown);
  EXPECT_EQ(backLeft, c.scrollsRight);
  EXPECT_GT(stoodStill, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Drives, TreeViewSteps,
    testing::Values(
        StepCase{"FlatOn25Rows", FlatDrive, 25, {}, "D110", true, false},
        StepCase{"FlatOn28Rows", FlatDrive, 28, {}, "", true, false},
        StepCase{"FlatOn50Rows", FlatDrive, 50, {}, "D159", true, false},
        StepCase{"DeepOn25Rows", DeepChains, 25, {}, "BETA", true, true},
        StepCase{"DeepOn50Rows", DeepChains, 50, {}, "", false, true},
        StepCase{"DeepInASmallWindow", DeepChains, 28, {10, 5, 50, 20}, "", true, true},
        StepCase{"MixedOn25Rows", MixedDrive, 25, {}, "", true, true},
        StepCase{"MixedOn28Rows", MixedDrive, 28, {}, "", true, true},
        StepCase{"MixedOn50Rows", MixedDrive, 50, {}, "", true, true},
        StepCase{"MixedInAWindowOfThreeLines", MixedDrive, 25, {20, 8, 61, 14}, "", true, true}),
    [](const testing::TestParamInfo<StepCase>& info) { return std::string(info.param.name); });

// A small drive in a window of five lines of 26 columns, as the view shows it at some steps:
// the region row by row, with its attributes (. lines and arrows, n names, c the current
// directory's name, h the highlight, H the highlight on the current directory).
TEST(TreeView, ScreensOfASmallDriveInASmallWindow) {
  const auto smallDrive = [](TempDir& d) {
    d.Dir("A/BB/CCC/DDDD/EEEEE");
    d.Dir("A/F");
    for (const char* name : {"G", "H", "I", "J", "K", "L"}) d.Dir(name);
  };
  struct Screen {
    std::string path;
    std::vector<std::string> rows;
    std::vector<std::string> attrs;
  };
  const std::vector<Screen> screens{
      {"C:",  // the root, the diagram going on to the right and downwards
       {"                            ",   //
        "  C:\\ ─┬─A──────┬─BB───────►",  //
        "       │        └─F         ",   //
        "       ├─G                  ",   //
        "       ├─H                  ",   //
        "       ├─I                  ",   //
        "       ▼                    "},
       {"............................",  //
        ".hhhhh...n........nn........",  //
        "..................n.........",  //
        ".........c..................",  //
        ".........n..................",  //
        ".........n..................",  //
        "............................"}},
      {"C:\\A\\BB\\CCC",                 // moved right just far enough for the name
       {"                            ",  //
        "◄┬─A──────┬─BB────── CCC ──►",  //
        " │        └─F               ",  //
        " ├─G                        ",  //
        " ├─H                        ",  //
        " ├─I                        ",  //
        " ▼                          "},
       {"............................",  //
        "...n........nn......hhhhh...",  //
        "............n...............",  //
        "...c........................",  //
        "...n........................",  //
        "...n........................",  //
        "............................"}},
      {"C:\\A\\BB\\CCC\\DDDD\\EEEEE",    // the deepest: nothing more to the right
       {"                            ",  //
        "◄──CCC──────DDDD──── EEEEE  ",  //
        "                            ",  //
        "                            ",  //
        "                            ",  //
        "                            ",  //
        "                            "},
       {"............................",  //
        "...nnn......nnnn....hhhhhhh.",  //
        "............................",  //
        "............................",  //
        "............................",  //
        "............................",  //
        "............................"}},
      {"C:\\A\\F",                        // back at the left edge
       {"                            ",   //
        "  C:\\──┬─A──────┬─BB───────►",  //
        "       │        └ F         ",   //
        "       ├─G                  ",   //
        "       ├─H                  ",   //
        "       ├─I                  ",   //
        "       ▼                    "},
       {"............................",  //
        "..nnn....n........nn........",  //
        ".................hhh........",  //
        ".........c..................",  //
        ".........n..................",  //
        ".........n..................",  //
        "............................"}},
      {"C:\\G",                           // the current directory highlighted
       {"                            ",   //
        "  C:\\──┬─A──────┬─BB───────►",  //
        "       │        └─F         ",   //
        "       ├ G                  ",   //
        "       ├─H                  ",   //
        "       ├─I                  ",   //
        "       ▼                    "},
       {"............................",  //
        "..nnn....n........nn........",  //
        "..................n.........",  //
        "........HHH.................",  //
        ".........n..................",  //
        ".........n..................",  //
        "............................"}},
      {"C:\\J",                          // one line down: the lines going on upwards
       {"       ▲        ▲           ",  //
        "       │        └─F         ",  //
        "       ├─G                  ",  //
        "       ├─H                  ",  //
        "       ├─I                  ",  //
        "       ├ J                  ",  //
        "       ▼                    "},
       {"............................",  //
        "..................n.........",  //
        ".........c..................",  //
        ".........n..................",  //
        ".........n..................",  //
        "........hhh.................",  //
        "............................"}},
      {"C:\\L",                          // the last line
       {"       ▲                    ",  //
        "       ├─H                  ",  //
        "       ├─I                  ",  //
        "       ├─J                  ",  //
        "       ├─K                  ",  //
        "       └ L                  ",  //
        "                            "},
       {"............................",  //
        ".........n..................",  //
        ".........n..................",  //
        ".........n..................",  //
        ".........n..................",  //
        "........hhh.................",  //
        "............................"}},
  };
  View v(smallDrive, 25, {2, 2, 31, 10}, "G");
  std::size_t next = 0;
  for (std::string path = v.scanner.NextDirectory(); !path.empty();
       path = v.scanner.NextDirectory()) {
    if (next == screens.size() || path != screens[next].path) continue;
    const Picture shown = Shown(v);
    for (std::size_t r = 0; r < shown.size(); ++r) {
      EXPECT_EQ(TextOf(shown[r]), screens[next].rows[r]) << path << ", region row " << r;
      EXPECT_EQ(AttrsOf(shown[r]), screens[next].attrs[r]) << path << ", region row " << r;
    }
    ++next;
  }
  EXPECT_EQ(next, screens.size());
}

// Redrawing is a few changes to the screen for each directory (the video counts them), not a
// whole picture (some twenty): the old and the new highlight's line while the view stands; the
// area scrolled up and the line that came in besides when it moves down by a line.
TEST(TreeView, AStepPutsOnlyTheLinesThatChanged) {
  View v(FlatDrive, 25, {}, "");
  ASSERT_FALSE(v.scanner.NextDirectory().empty());
  int scrolls = 0;
  for (;;) {
    const uint64_t before = v.rig.pc.video().generation();
    const int rowOffset = v.scanner.rowOffset();
    const std::string path = v.scanner.NextDirectory();
    if (path.empty()) break;
    const bool scrolled = v.scanner.rowOffset() != rowOffset;
    scrolls += scrolled ? 1 : 0;
    EXPECT_LE(v.rig.pc.video().generation() - before, scrolled ? 4u : 2u) << path;
  }
  EXPECT_GT(scrolls, 30);
}

// The painter on its own, with the view going anywhere (a run only ever moves it down and
// sideways): up, down by a few lines, by the area's height and more, right and left, and the
// highlight moving while the view stands.
TEST(TreeViewPainter, AnyMoveShowsTheDiagramAtTheOffsets) {
  View v(MixedDrive, 25, {}, "");
  ASSERT_FALSE(v.scanner.NextDirectory().empty());  // the diagram laid out
  const TreeDiagram& diagram = v.scanner.diagram();
  const Corners& w = v.corners;
  v.rig.screen.SetWindow(w.left + 2, w.top + 2, w.right - 2, w.bottom - 2);
  v.rig.screen.SetTextAttr(kLines);
  v.rig.screen.ClearWindow();
  TreeViewPainter painter;
  const TreeRegion region = TreeRegion::InWindow(w.left, w.top, w.right, w.bottom);
  painter.Reset(region, diagram.columns(), kLines);
  const TreeDiagram::NameOf nameOf = [&](int32_t i) { return v.scanner.Record(i).name.Value(); };
  const TreePicture::Source source{diagram, nameOf, v.current, {kLines, kNames, kCurrentName}};

  const int lastRow = diagram.rows() - region.areaHeight() + 1;
  const int lastColumn = diagram.columns() - region.areaWidth() + 1;
  ASSERT_GT(lastRow, 2 * region.areaHeight());
  ASSERT_GT(lastColumn, 10);
  std::mt19937 random(28);
  ViewPosition at{1, 1, 1};
  int ups = 0, downs = 0, jumps = 0, sideways = 0, stills = 0;
  for (int move = 0; move < 400; ++move) {
    const ViewPosition was = at;
    switch (random() % 5) {
      case 0:
        at.row -= 1 + static_cast<int>(random() % 3);
        break;
      case 1:
        at.row += 1 + static_cast<int>(random() % (region.areaHeight() - 1));
        break;
      case 2:
        at.row = 1 + static_cast<int>(random() % lastRow);
        break;
      case 3:
        at.column = 1 + static_cast<int>(random() % lastColumn);
        break;
      default:
        break;
    }
    at.row = std::clamp(at.row, 1, lastRow);
    // Any directory whose line is in the area.
    std::vector<int32_t> inArea;
    for (int32_t i = 1; i <= v.scanner.tree().lastIndex(); ++i) {
      const int line = v.scanner.LineOf(i) + 1 - at.row;
      if (line >= 0 && line < region.areaHeight()) inArea.push_back(i);
    }
    ASSERT_FALSE(inArea.empty());
    at.selected = inArea[random() % inArea.size()];
    if (at == was) continue;
    ups += at.row < was.row ? 1 : 0;
    downs += at.row > was.row && at.row - was.row < region.areaHeight() ? 1 : 0;
    jumps += std::abs(at.row - was.row) >= region.areaHeight() ? 1 : 0;
    sideways += at.column != was.column ? 1 : 0;
    stills += at.row == was.row && at.column == was.column ? 1 : 0;
    const int32_t s = at.selected;
    const Highlight highlight{v.scanner.LineOf(s),
                              TreeColumn(v.scanner.LevelOf(s), diagram.nameWidth()) - 1,
                              " " + v.scanner.Record(s).name.Value() + " ",
                              s == v.current ? kCurrentHighlight : kHighlight};
    painter.Redraw(v.rig.screen, source, at, highlight);
    ASSERT_EQ(Differences(v, at), "")
        << "move " << move << " to row " << at.row << ", column " << at.column << " from row "
        << was.row << ", column " << was.column;
  }
  EXPECT_GT(ups, 20);
  EXPECT_GT(downs, 20);
  EXPECT_GT(jumps, 20);
  EXPECT_GT(sideways, 20);
  EXPECT_GT(stills, 20);
}

}  // namespace
}  // namespace vk::run
