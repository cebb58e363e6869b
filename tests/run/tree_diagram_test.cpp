// The tree diagram drawn part by part against the picture drawn as a whole: every connecting
// line level by level from the deepest up, each group walked upward from its last entry, then
// the names over the lines.
#include "run/tree_diagram.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "codepage/cp437.h"

namespace vk::run {
namespace {

struct Dir {
  int32_t level;
  std::string name;
};

// Rows as the scanner gives them: a first subdirectory stands on its parent's line, every other
// directory on a new line.
std::vector<TreeDiagram::Entry> EntriesOf(const std::vector<Dir>& dirs, int32_t& lastRow) {
  std::vector<TreeDiagram::Entry> entries;
  int32_t row = 0;
  for (std::size_t i = 0; i < dirs.size(); ++i) {
    if (i > 0 && dirs[i - 1].level >= dirs[i].level) ++row;
    entries.push_back({row, dirs[i].level, static_cast<uint8_t>(dirs[i].name.size())});
  }
  lastRow = row;
  return entries;
}

// The whole picture, drawn the long way.
std::vector<std::string> Picture(const std::vector<Dir>& dirs,
                                 const std::vector<TreeDiagram::Entry>& e, int rows, int columns,
                                 int m) {
  std::vector<std::string> grid(static_cast<std::size_t>(rows), std::string(columns, ' '));
  const auto put = [&](int row, int col, std::string_view text) {
    for (char ch : text) {
      if (col >= 1 && col <= columns) grid[static_cast<std::size_t>(row)][col - 1] = ch;
      ++col;
    }
  };
  const auto level = [&](int i) { return i < 1 ? 0 : e[static_cast<std::size_t>(i - 1)].level; };
  const auto rowOf = [&](int i) { return e[static_cast<std::size_t>(i - 1)].row; };
  const std::string h(1, '\xC4');
  const auto connector = [&](int i, int lv, const std::string& end) {
    const int c = TreeColumn(lv, m);
    int k = m + 2;
    if ((c - 2) - k < 2) k = c - 4;
    std::string text;
    for (int j = 0; j < k; ++j) text += h;
    put(rowOf(i), c - (k + 2), text + end);
  };
  const int n = static_cast<int>(e.size());
  int deepest = 0;
  for (const auto& x : e) deepest = std::max(deepest, static_cast<int>(x.level));
  for (int lv = deepest; lv >= 1; --lv) {
    const int c = TreeColumn(lv, m);
    for (int i = n; i >= 1; --i) {
      if (level(i) != lv) continue;
      if (level(i - 1) < lv) {
        connector(i, lv, h + h);
        continue;
      }
      put(rowOf(i), c - 2, "\xC0" + h);
      for (int j = i - 1; j >= 1; --j) {
        if (level(j - 1) < lv) {
          connector(j, lv, "\xC2" + h);
          i = j;
          break;
        }
        if (level(j) == lv) put(rowOf(j), c - 2, "\xC3" + h);
        if (level(j) > lv) put(rowOf(j), c - 2, "\xB3");
      }
    }
  }
  for (int i = 1; i <= n; ++i) put(rowOf(i), TreeColumn(level(i), m), dirs[i - 1].name);
  return grid;
}

std::string Drawn(const TreeDiagram& d, const std::vector<Dir>& dirs, int row, int firstCol,
                  int count) {
  std::vector<pc::Cell> cells(static_cast<std::size_t>(count));
  d.DrawRow(
      row, firstCol, count, [&](int32_t i) { return dirs[i - 1].name; }, 0, {}, cells.data());
  std::string text;
  for (const auto& cell : cells) text.push_back(static_cast<char>(cell.ch));
  return text;
}

TreeDiagram Laid(const std::vector<Dir>& dirs, std::vector<TreeDiagram::Entry>& entries) {
  int32_t lastRow = 0;
  entries = EntriesOf(dirs, lastRow);
  TreeDiagram d;
  d.Layout(entries, lastRow);
  return d;
}

// A random tree in walk order: each next directory goes at most one level deeper. With gaps,
// as when directories in between could not be recorded, it may go deeper by more.
std::vector<Dir> RandomTree(std::mt19937& rng, int count, int maxDepth, bool gaps = false) {
  std::vector<Dir> dirs{{0, "C:\\"}};
  std::uniform_int_distribution<int> len(1, 12);
  int level = 0;
  for (int i = 1; i < count; ++i) {
    std::uniform_int_distribution<int> next(1, gaps ? maxDepth : std::min(level + 1, maxDepth));
    level = next(rng);
    dirs.push_back({level, std::string(static_cast<std::size_t>(len(rng)), 'A' + i % 26)});
  }
  return dirs;
}

TEST(TreeDiagram, SmallTreeReadsAsItsThreeLines) {
  const std::vector<Dir> dirs{{0, "C:\\"}, {1, "A"}, {2, "A1"}, {2, "A2"}, {1, "B"}};
  std::vector<TreeDiagram::Entry> entries;
  TreeDiagram d = Laid(dirs, entries);
  EXPECT_EQ(d.nameWidth(), 3);
  EXPECT_EQ(d.rows(), 3);
  EXPECT_EQ(d.columns(), 25);
  EXPECT_EQ(codepage::Utf8FromCp437(Drawn(d, dirs, 1, 1, 25)), " C:\\──┬─A────┬─A1        ");
  EXPECT_EQ(codepage::Utf8FromCp437(Drawn(d, dirs, 2, 1, 25)), "      │      └─A2        ");
  EXPECT_EQ(codepage::Utf8FromCp437(Drawn(d, dirs, 3, 1, 25)), "      └─B                ");
  // Beyond the diagram there are only blanks.
  EXPECT_EQ(Drawn(d, dirs, 4, 1, 5), "     ");
  EXPECT_EQ(Drawn(d, dirs, 1, 24, 4), "    ");
}

TEST(TreeDiagram, ColumnsOfLevels) {
  EXPECT_EQ(TreeColumn(0, 8), 2);
  EXPECT_EQ(TreeColumn(1, 8), 9);
  EXPECT_EQ(TreeColumn(2, 8), 21);
  EXPECT_EQ(TreeColumn(3, 8), 33);
}

TEST(TreeDiagram, NamesTakeTheirColours) {
  const std::vector<Dir> dirs{{0, "C:\\"}, {1, "WORK"}};
  std::vector<TreeDiagram::Entry> entries;
  TreeDiagram d = Laid(dirs, entries);
  std::vector<pc::Cell> cells(20);
  d.DrawRow(
      1, 1, 20, [&](int32_t i) { return dirs[i - 1].name; }, 2, {0x30, 0x3F, 0x3E}, cells.data());
  EXPECT_EQ(cells[0].attr, 0x30);  // background
  EXPECT_EQ(cells[1].attr, 0x3F);  // C:\ is a name like any other
  EXPECT_EQ(cells[5].attr, 0x30);  // the connector
  EXPECT_EQ(cells[8].attr, 0x3E);  // WORK is the drive's current directory
}

TEST(TreeDiagram, EveryPartMatchesThePictureDrawnWhole) {
  std::mt19937 rng(7);
  for (int round = 0; round < 60; ++round) {
    const std::vector<Dir> dirs = RandomTree(rng, 2 + round * 3, 1 + round % 7, round % 4 == 3);
    std::vector<TreeDiagram::Entry> entries;
    TreeDiagram d = Laid(dirs, entries);
    const auto picture = Picture(dirs, entries, d.rows(), d.columns(), d.nameWidth());
    for (int row = 1; row <= d.rows(); ++row) {
      ASSERT_EQ(Drawn(d, dirs, row, 1, d.columns()), picture[static_cast<std::size_t>(row - 1)])
          << "round " << round << ", line " << row;
      std::uniform_int_distribution<int> from(1, d.columns());
      const int first = from(rng);
      const int count = std::uniform_int_distribution<int>(1, 40)(rng);
      const std::string whole = picture[static_cast<std::size_t>(row - 1)] + std::string(60, ' ');
      ASSERT_EQ(Drawn(d, dirs, row, first, count),
                whole.substr(static_cast<std::size_t>(first - 1), static_cast<std::size_t>(count)))
          << "round " << round << ", line " << row << " from " << first;
    }
  }
}

// A drive of 100,000 directories: lines far beyond 255 are drawn as in the whole picture, and
// the layout keeps a few numbers per directory, not a picture.
TEST(TreeDiagram, HundredThousandDirectories) {
  std::mt19937 rng(11);
  const std::vector<Dir> dirs = RandomTree(rng, 100000, 6);
  std::vector<TreeDiagram::Entry> entries;
  TreeDiagram d = Laid(dirs, entries);
  ASSERT_GT(d.rows(), 60000);
  const auto picture = Picture(dirs, entries, d.rows(), d.columns(), d.nameWidth());
  for (int row : {1, 255, 256, 257, 511, 512, 40000, d.rows() - 1, d.rows()}) {
    for (int first : {1, 30, d.columns() - 10}) {
      const std::string whole = picture[static_cast<std::size_t>(row - 1)] + std::string(80, ' ');
      ASSERT_EQ(Drawn(d, dirs, row, first, 70),
                whole.substr(static_cast<std::size_t>(first - 1), 70))
          << "line " << row << " from " << first;
    }
  }
  EXPECT_LT(d.FootprintBytes(), 16u * dirs.size() + 64);
}

}  // namespace
}  // namespace vk::run
