// The diagram of a drive's directory tree: every directory's name at the column of its level
// and on its line, joined to its parent and its siblings by box-drawing lines.
//
// The diagram is never held as a whole: a drive of 100,000 directories would need a picture of
// 100,000 lines. The layout keeps a few numbers per directory (line, level, parent, whether a
// sibling follows), and any part of the picture is drawn from them on request, with the same
// result as drawing the whole picture line level by line level and then the names over it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "pc/video.h"

namespace vk::run {

// The first column (1-based) of the names of a level, for the name width m.
int TreeColumn(int level, int nameWidth);

class TreeDiagram {
 public:
  // A directory as the layout needs it, in walk order (the first is the root).
  struct Entry {
    int32_t row = 0;    // 0-based diagram line; never decreases from one entry to the next
    int32_t level = 0;  // 0 for the root
    uint8_t nameLength = 0;
  };
  struct Colors {
    uint8_t lines = 0x30;    // background and connecting lines
    uint8_t names = 0x3F;    // every other name
    uint8_t current = 0x3E;  // the name of the drive's current directory
  };
  // The name of entry i (1-based).
  using NameOf = std::function<std::string(int32_t)>;

  // Lays the diagram out: the name width m is the longest name; the width is the largest column
  // of a level (with m as it stood at that entry) plus room for three names; the height is the
  // last line used plus one.
  void Layout(std::vector<Entry> entries, int32_t lastRow);
  void Clear();

  int32_t count() const { return static_cast<int32_t>(level_.size()) - 1; }
  int nameWidth() const { return nameWidth_; }
  int columns() const { return columns_; }
  int rows() const { return rows_; }
  int32_t RowOf(int32_t index) const { return row_[static_cast<size_t>(index)]; }
  int32_t LevelOf(int32_t index) const { return level_[static_cast<size_t>(index)]; }
  // Bytes the layout holds, for the budget of very large drives.
  std::size_t FootprintBytes() const;

  // `count` cells of diagram line `row` (1-based) from column `firstCol` on. Cells outside the
  // diagram are blanks in the line colour. `currentIndex` is the entry of the drive's current
  // directory (0: none).
  void DrawRow(int row, int firstCol, int count, const NameOf& nameOf, int32_t currentIndex,
               const Colors& colors, pc::Cell* out) const;

 private:
  enum class Glyph : uint8_t { kNone, kHorizontal, kBranch, kTee, kCorner, kVertical };

  Glyph GlyphAt(int32_t index, int32_t level, int32_t& c) const;
  // True when the first entry after `index` whose level is at most `level` has that level.
  bool LevelFollows(int32_t index, int32_t level) const;
  // The entries on a 0-based line: [first, last).
  void EntriesOn(int32_t row, int32_t& first, int32_t& last) const;

  // Index 0 is the all-zero entry in front of the root, as a lookup before the first record
  // gives it.
  std::vector<int32_t> row_;
  std::vector<int32_t> level_;
  std::vector<int32_t> parent_;  // the nearest earlier entry of a lower level; -1 for none
  std::vector<uint8_t> nextSibling_;
  int nameWidth_ = 0;
  int columns_ = 0;
  int rows_ = 0;
};

}  // namespace vk::run
