// The tree view of a scanner: the diagram's layout, scrolling and drawing into the run window.
#include <algorithm>
#include <cstring>
#include <type_traits>
#include <vector>

#include "run/tree_scanner.h"

namespace vk::run {

namespace {

constexpr uint8_t kArrowUp = 0x1E;     // ▲
constexpr uint8_t kArrowDown = 0x1F;   // ▼
constexpr uint8_t kArrowLeft = 0x11;   // ◄
constexpr uint8_t kArrowRight = 0x10;  // ►
constexpr uint8_t kLineV = 0xB3;       // │
constexpr uint8_t kCornerUp = 0xC0;    // └
constexpr uint8_t kTeeRight = 0xC3;    // ├
constexpr uint8_t kTeeDown = 0xC2;     // ┬

// The margin arrows, by the cells at the area's edges.
bool PointsUp(uint8_t ch) {
  return ch == kLineV || ch == kCornerUp || ch == kTeeRight;
}
bool PointsDown(uint8_t ch) {
  return ch == kLineV || ch == kTeeDown || ch == kTeeRight;
}
bool HiddenLeft(uint8_t ch) {
  return ch != ' ' && ch != kLineV && ch != kCornerUp && ch != kTeeRight;
}
bool HiddenRight(uint8_t ch) {
  return ch != ' ' && ch != kLineV;
}

}  // namespace

void TreeScanner::PrepareView() {
  Build();
  if (prepared_) return;
  kit_.font().UseFontPointerGlyph();

  std::vector<TreeDiagram::Entry> entries;
  entries.reserve(levels_.size());
  TreeRecord record;
  for (int32_t i = tree_.firstIndex(); i <= tree_.lastIndex(); ++i) {
    tree_.Get(i, &record);
    entries.push_back(TreeDiagram::Entry{LineOf(i), LevelOf(i), record.name.length});
  }
  diagram_.Layout(std::move(entries), maxRow_);
  currentIndex_ = CurrentIndex();
  rowOffset_ = 1;
  colOffset_ = 1;
  lastRowOffset_ = 0;
  lastColOffset_ = 0;
  lastSelected_ = 0;

  screen_.SetWindow(left_ + 2, top_ + 2, right_ - 2, bottom_ - 2);
  screen_.SetTextAttr(Attr(kTreeLinePair));
  if (right_ - 2 >= left_ + 2 && bottom_ - 2 >= top_ + 2) screen_.ClearWindow();
  slotRows_.clear();
  slots_.clear();
  shown_.clear();
  const int width = right_ - left_ - 1;
  const int height = bottom_ - top_ - 1;
  if (width > 2 && height > 2) {
    shown_.assign(static_cast<std::size_t>(width * height), pc::Cell{0, 0});
    for (int row = 1; row < height - 1; ++row)
      for (int col = 1; col < width - 1; ++col)
        shown_[static_cast<std::size_t>(row * width + col)] = pc::Cell{' ', Attr(kTreeLinePair)};
  }
  prepared_ = true;
  kit_.font().RestorePointerGlyph();
}

int32_t TreeScanner::CurrentIndex() const {
  return currentFound_;
}

void TreeScanner::ReleaseView() {
  diagram_.Clear();
  slotRows_.clear();
  slots_.clear();
  slots_.shrink_to_fit();
  shown_.clear();
  prepared_ = false;
}

bool TreeScanner::ScrollDown() {
  if (diagram_.rows() - rowOffset_ <= visibleHeight()) return false;
  ++rowOffset_;
  return true;
}

bool TreeScanner::ScrollUp() {
  if (rowOffset_ <= 1) return false;
  --rowOffset_;
  return true;
}

bool TreeScanner::ScrollRight() {
  if (diagram_.columns() - colOffset_ <= visibleWidth() - 1) return false;
  ++colOffset_;
  return true;
}

bool TreeScanner::ScrollLeft() {
  if (colOffset_ <= 1) return false;
  --colOffset_;
  return true;
}

// Step by step as the scroll steps go, but in one move each: a drive of many lines would take
// as many steps as it has lines.
void TreeScanner::BringIntoView() {
  if (selected_ < tree_.firstIndex() || selected_ > tree_.lastIndex()) return;
  const int32_t level = LevelOf(selected_);
  const int32_t line = LineOf(selected_);
  const int m = diagram_.nameWidth();

  colOffset_ = 1;
  const int nameEnd = left_ + TreeColumn(level, m) + m - colOffset_ + 2;
  if (nameEnd > right_ - 2 && ScrollRight()) {
    const int room = std::max(0, diagram_.columns() - visibleWidth() + 1 - colOffset_);
    colOffset_ += std::min(nameEnd - (right_ - 2) - 1, room);
  }

  const auto nameRow = [&] { return top_ + line + 3 - rowOffset_; };
  if (nameRow() < top_ + 2) rowOffset_ -= std::min(top_ + 2 - nameRow(), rowOffset_ - 1);
  if (nameRow() > bottom_ - 2 && ScrollDown()) {
    const int room = std::max(0, diagram_.rows() - visibleHeight() - rowOffset_);
    rowOffset_ += std::min(nameRow() - (bottom_ - 2), room);
  }
}

void TreeScanner::RedrawView() {
  if (rowOffset_ == lastRowOffset_ && colOffset_ == lastColOffset_ && selected_ == lastSelected_)
    return;
  if (bottom_ - top_ <= 3 || right_ - left_ <= diagram_.nameWidth() + 4) return;

  // The region is the visible area with its margin around it; (0, 0) is its top-left cell.
  const int regionLeft = left_ + 1;
  const int regionTop = top_ + 1;
  const int width = right_ - left_ - 1;
  const int height = bottom_ - top_ - 1;
  const int areaWidth = width - 2;
  const int areaHeight = height - 2;
  if (areaWidth <= 0 || areaHeight <= 0) return;

  screen_.HideMouse();
  screen_.SetWindow(regionLeft + 1, regionTop + 1, right_ - 2, bottom_ - 2);
  const TreeDiagram::Colors colors{Attr(kTreeLinePair), Attr(kTreeNamePair),
                                   Attr(kTreeCurrentPair)};
  const uint8_t line = colors.lines;

  // The diagram's lines in the area. Each line is drawn at its full width into a slot of its
  // own and kept while it stays in the area, so that neither scrolling down nor moving right
  // and back draws it again.
  const auto nameOf = [this](int32_t index) { return Record(index).name.Value(); };
  const int columns = diagram_.columns();
  if (slotRows_.size() != static_cast<std::size_t>(areaHeight)) {
    slotRows_.assign(static_cast<std::size_t>(areaHeight), -1);
    slots_.assign(static_cast<std::size_t>(areaHeight) * static_cast<std::size_t>(columns),
                  pc::Cell{' ', line});
  }
  // The region's next picture: the area's lines at the column offset with the margin arrows
  // around them, which tell where the diagram goes on beyond the area.
  const pc::Cell blank{' ', line};
  const int from = colOffset_ - 1;
  const int count = std::clamp(columns - from, 0, areaWidth);
  const auto size = static_cast<std::size_t>(width * height);
  // With the view where it stood, only the lines of the old and the new highlight change.
  const bool moved = rowOffset_ != lastRowOffset_ || colOffset_ != lastColOffset_ ||
                     next_.size() != size || shown_.size() != size;
  next_.resize(size);
  pc::Cell* const picture = next_.data();
  const auto rowOf = [picture, width](int row) {
    return picture + static_cast<std::ptrdiff_t>(row) * width;
  };
  const auto buildLine = [&](int i) {
    const int virtualRow = rowOffset_ + i;
    const auto slot = static_cast<std::size_t>(virtualRow % areaHeight);
    pc::Cell* full = slots_.data() + slot * static_cast<std::size_t>(columns);
    if (slotRows_[slot] != virtualRow) {
      diagram_.DrawRow(virtualRow, 1, columns, nameOf, currentIndex_, colors, full);
      slotRows_[slot] = virtualRow;
    }
    pc::Cell* out = rowOf(i + 1);
    std::copy_n(full + from, count, out + 1);
    std::fill(out + 1 + count, out + width, blank);
    out[0] = pc::Cell{HiddenLeft(out[1].ch) ? kArrowLeft : uint8_t{' '}, line};
    out[width - 1] = pc::Cell{HiddenRight(out[areaWidth].ch) ? kArrowRight : uint8_t{' '}, line};
  };
  const auto highlightRowOf = [&](int32_t index) {
    return top_ + 3 + LineOf(index) - rowOffset_ - regionTop;
  };
  int changedFrom = 0;
  int changedTo = height - 1;
  int changedAlso = -1;
  const int shift = rowOffset_ - lastRowOffset_;
  // A view moved down by a few lines keeps the lines that stay: they move up with the screen.
  const bool scrolled = moved && next_.size() == size && shown_.size() == size &&
                        screen_.target() == nullptr && lastRowOffset_ > 0 &&
                        colOffset_ == lastColOffset_ && shift > 0 && shift < areaHeight;
  const auto buildMargins = [&] {
    std::fill_n(rowOf(0), width, blank);
    std::fill_n(rowOf(height - 1), width, blank);
    const pc::Cell* top = rowOf(1);
    const pc::Cell* bottom = rowOf(areaHeight);
    for (int col = 1; col <= areaWidth; ++col) {
      if (PointsUp(top[col].ch)) rowOf(0)[col].ch = kArrowUp;
      if (PointsDown(bottom[col].ch)) rowOf(height - 1)[col].ch = kArrowDown;
    }
  };
  if (scrolled) {
    std::copy(rowOf(1 + shift), rowOf(areaHeight + 1), rowOf(1));
    for (int i = areaHeight - shift; i < areaHeight; ++i) buildLine(i);
    // Where the old highlight stands now that its line moved up.
    const int was = highlightRowOf(lastSelected_);
    if (was >= 1 && was <= areaHeight - shift) buildLine(was - 1);
    buildMargins();
    // The lines that moved up are on the screen already, but for the margin columns, which do
    // not move with the area; the lines that came in, the old highlight's and the margin rows
    // are compared whole.
    changedFrom = areaHeight - shift + 1;
    changedAlso = was;
  } else if (moved) {
    for (int i = 0; i < areaHeight; ++i) buildLine(i);
    buildMargins();
  } else {
    // The margin rows never hold the highlight of a line in the area.
    const int was = highlightRowOf(lastSelected_);
    if (was >= 1 && was <= areaHeight) buildLine(was - 1);
    changedFrom = changedTo = was;
  }
  const int highlighted = highlightRowOf(selected_);

  // The highlight stands on the screen only; the next redraw replaces it.
  const TreeRecord record = Record(selected_);
  const uint8_t highlight =
      Attr(selected_ == currentIndex_ ? kTreeCurrentHighlightPair : kTreeHighlightPair);
  const std::string text = " " + record.name.Value() + " ";
  const int highlightRow = top_ + 3 + LineOf(selected_) - rowOffset_;
  const int highlightCol =
      left_ + 1 + TreeColumn(LevelOf(selected_), diagram_.nameWidth()) - colOffset_;
  for (std::size_t k = 0; k < text.size(); ++k) {
    const int row = highlightRow - regionTop;
    const int col = highlightCol + static_cast<int>(k) - regionLeft;
    const pc::Cell c{static_cast<uint8_t>(text[k]), highlight};
    if (row >= 0 && row < height && col >= 0 && col < width) {
      rowOf(row)[col] = c;
    } else {
      screen_.PutCell(highlightRow, highlightCol + static_cast<int>(k), c);
    }
  }

  // Only what differs from the screen is put. When the view moved down by a few lines, the
  // area is scrolled up first, so that only the lines that came in differ.
  if (shown_.size() != next_.size()) shown_.assign(next_.size(), pc::Cell{0, 0});
  if (moved && screen_.target() == nullptr && lastRowOffset_ > 0 && colOffset_ == lastColOffset_ &&
      shift > 0 && shift < areaHeight) {
    screen_.video().ScrollUp(regionTop, regionLeft, regionTop + areaHeight - 1,
                             regionLeft + areaWidth - 1, shift, line);
    for (int i = 0; i < areaHeight; ++i) {
      pc::Cell* row = shown_.data() + static_cast<std::ptrdiff_t>(i + 1) * width + 1;
      if (i + shift < areaHeight) {
        std::copy_n(row + static_cast<std::ptrdiff_t>(shift) * width, areaWidth, row);
      } else {
        std::fill_n(row, areaWidth, blank);
      }
    }
  }
  // A row is compared as bytes, and what lies between its first and its last changed cell is
  // put in one go: the view changes a few rows for every directory of a run.
  static_assert(sizeof(pc::Cell) == 2 && std::has_unique_object_representations_v<pc::Cell>);
  const auto flush = [&](int row) {
    if (row < 0 || row >= height) return;
    const pc::Cell* now = rowOf(row);
    pc::Cell* was = shown_.data() + static_cast<std::ptrdiff_t>(row) * width;
    if (std::memcmp(now, was, static_cast<std::size_t>(width) * sizeof(pc::Cell)) == 0) return;
    int first = 0;
    while (now[first] == was[first]) ++first;
    int last = width - 1;
    while (now[last] == was[last]) --last;
    screen_.PutCells(regionTop + row, regionLeft + first, now + first, last - first + 1);
    std::copy(now + first, now + last + 1, was + first);
  };
  for (int row = 1; scrolled && row < changedFrom; ++row) {
    for (const int col : {0, width - 1}) {
      const pc::Cell now = rowOf(row)[col];
      pc::Cell& shownCell = shown_[static_cast<std::size_t>(row * width + col)];
      if (now == shownCell) continue;
      screen_.PutCell(regionTop + row, regionLeft + col, now);
      shownCell = now;
    }
  }
  for (int row = changedFrom; row <= changedTo; ++row) flush(row);
  for (const int row : {0, changedAlso, highlighted}) {
    if (row < changedFrom || row > changedTo) flush(row);
  }
  screen_.ShowMouse();
  lastRowOffset_ = rowOffset_;
  lastColOffset_ = colOffset_;
  lastSelected_ = selected_;
}

}  // namespace vk::run
