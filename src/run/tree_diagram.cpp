#include "run/tree_diagram.h"

#include <algorithm>

#include "run/tree_glyphs.h"

namespace vk::run {

using namespace tree_glyph;

int TreeColumn(int level, int nameWidth) {
  if (level <= 0) return 2;
  if (level == 1) return 9;
  return 4 * level + nameWidth * (level - 1) + 5;
}

void TreeDiagram::Clear() {
  row_.clear();
  level_.clear();
  parent_.clear();
  nextSibling_.clear();
  row_.shrink_to_fit();
  level_.shrink_to_fit();
  parent_.shrink_to_fit();
  nextSibling_.shrink_to_fit();
  nameWidth_ = columns_ = rows_ = 0;
}

void TreeDiagram::Layout(std::vector<Entry> entries, int32_t lastRow) {
  Clear();
  const std::size_t n = entries.size();
  row_.resize(n + 1, 0);
  level_.resize(n + 1, 0);
  parent_.resize(n + 1, -1);
  nextSibling_.resize(n + 1, 0);

  int m = 0;
  int columns = 0;
  for (std::size_t i = 1; i <= n; ++i) {
    const Entry& e = entries[i - 1];
    row_[i] = e.row;
    level_[i] = e.level;
    m = std::max<int>(m, e.nameLength);
    columns = std::max(columns, TreeColumn(e.level, m));
  }
  nameWidth_ = m;
  columns_ = columns + 3 * m;
  rows_ = lastRow + 1;

  // Parents and following siblings in one pass with a stack of the entries still open: the
  // stack holds, from the bottom, entries of strictly rising level.
  std::vector<int32_t> open;
  open.push_back(0);
  for (std::size_t i = 1; i <= n; ++i) {
    const int32_t level = level_[i];
    while (!open.empty() && level_[static_cast<size_t>(open.back())] > level) open.pop_back();
    if (!open.empty() && level_[static_cast<size_t>(open.back())] == level && open.back() != 0) {
      nextSibling_[static_cast<size_t>(open.back())] = 1;
      open.pop_back();
    }
    while (!open.empty() && level_[static_cast<size_t>(open.back())] >= level) open.pop_back();
    parent_[i] = open.empty() ? -1 : open.back();
    open.push_back(static_cast<int32_t>(i));
  }
}

std::size_t TreeDiagram::FootprintBytes() const {
  return row_.capacity() * sizeof(int32_t) + level_.capacity() * sizeof(int32_t) +
         parent_.capacity() * sizeof(int32_t) + nextSibling_.capacity();
}

bool TreeDiagram::LevelFollows(int32_t index, int32_t level) const {
  for (std::size_t j = static_cast<size_t>(index) + 1; j < level_.size(); ++j) {
    if (level_[j] <= level) return level_[j] == level;
  }
  return false;
}

// What the connecting lines of `level` put on the line of entry `index` (whose own level is at
// least `level`). A group is a run of entries of at least that level: its first entry stands on
// its parent's line and gets the connector from the parent (a branch when more entries of the
// level follow in the group); the last entry of the level gets └─, the others ├─, and the lines
// of deeper entries between them get │.
// `c` is where the walk up from the entry stopped for the level above (the entry itself for its
// own level): asked for the levels from the entry's own down, it moves up the tree only once.
TreeDiagram::Glyph TreeDiagram::GlyphAt(int32_t index, int32_t level, int32_t& c) const {
  const auto at = [this](int32_t i) { return level_[static_cast<size_t>(i)]; };
  if (at(index - 1) < level) {
    if (at(index) == level)
      return nextSibling_[static_cast<size_t>(index)] != 0 ? Glyph::kBranch : Glyph::kHorizontal;
    return LevelFollows(index, level) ? Glyph::kBranch : Glyph::kNone;
  }
  while (at(c) > level) c = parent_[static_cast<size_t>(c)];
  if (at(c) == level) {
    const bool more = nextSibling_[static_cast<size_t>(c)] != 0;
    if (c == index) return more ? Glyph::kTee : Glyph::kCorner;
    return more ? Glyph::kVertical : Glyph::kNone;
  }
  // No entry of the level stands between the group's start and this one; that happens only
  // when directories in between could not be recorded.
  return LevelFollows(index, level) ? Glyph::kVertical : Glyph::kNone;
}

void TreeDiagram::EntriesOn(int32_t row, int32_t& first, int32_t& last) const {
  const auto begin = row_.begin() + 1;
  first = static_cast<int32_t>(std::lower_bound(begin, row_.end(), row) - row_.begin());
  last = static_cast<int32_t>(std::upper_bound(begin, row_.end(), row) - row_.begin());
}

void TreeDiagram::DrawRow(int row, int firstCol, int count, const NameOf& nameOf,
                          int32_t currentIndex, const Colors& colors, pc::Cell* out) const {
  for (int i = 0; i < count; ++i) out[i] = pc::Cell{kBlank, colors.lines};
  if (row < 1 || row > rows_ || count <= 0) return;
  const int lastCol = std::min(firstCol + count - 1, columns_);
  const auto put = [&](int col, uint8_t ch, uint8_t attr) {
    if (col >= firstCol && col <= lastCol && col >= 1) out[col - firstCol] = pc::Cell{ch, attr};
  };

  int32_t first = 0;
  int32_t last = 0;
  EntriesOn(row - 1, first, last);
  const int m = nameWidth_;

  // Lines first, the later entries of the line before the earlier ones, so that where two
  // entries of one line draw the same cell the earlier one's connector stays, as in a picture
  // drawn from the bottom up.
  for (int32_t i = last - 1; i >= first; --i) {
    int32_t walked = i;
    for (int32_t level = LevelOf(i); level >= 1; --level) {
      const int c = TreeColumn(level, m);
      int k = m + 2;
      if ((c - 2) - k < 2) k = c - 4;
      const int start = c - (k + 2);
      if (c - 1 < firstCol) break;  // this level and every lower one lie left of the part
      if (start > lastCol) continue;
      const Glyph glyph = GlyphAt(i, level, walked);
      switch (glyph) {
        case Glyph::kNone:
          break;
        case Glyph::kVertical:
          put(c - 2, kLineV, colors.lines);
          break;
        case Glyph::kTee:
        case Glyph::kCorner:
          put(c - 2, glyph == Glyph::kTee ? kTeeRight : kCornerUp, colors.lines);
          put(c - 1, kLineH, colors.lines);
          break;
        case Glyph::kHorizontal:
        case Glyph::kBranch:
          for (int j = 0; j < k; ++j) put(start + j, kLineH, colors.lines);
          put(start + k, glyph == Glyph::kBranch ? kTeeDown : kLineH, colors.lines);
          put(start + k + 1, kLineH, colors.lines);
          break;
      }
    }
  }
  for (int32_t i = first; i < last; ++i) {
    const int c = TreeColumn(LevelOf(i), m);
    if (c > lastCol) continue;
    const std::string name = nameOf(i);
    const uint8_t attr = i == currentIndex ? colors.current : colors.names;
    for (std::size_t j = 0; j < name.size(); ++j)
      put(c + static_cast<int>(j), static_cast<uint8_t>(name[j]), attr);
  }
}

}  // namespace vk::run
