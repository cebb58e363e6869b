// The tree view of a scanner: the diagram's layout, scrolling and drawing into the run window.
#include <algorithm>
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
  entries.reserve(paths_.size());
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
  for (int32_t i = tree_.firstIndex(); i <= tree_.lastIndex(); ++i)
    if (FullPath(i) == currentDirectory_) return i;
  return 0;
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
  // The area's lines, at the column offset: a pointer into each line's slot and how many of
  // its cells the diagram has (the rest are blanks).
  const int from = colOffset_ - 1;
  const int count = std::clamp(columns - from, 0, areaWidth);
  areaRows_.resize(static_cast<std::size_t>(areaHeight));
  for (int i = 0; i < areaHeight; ++i) {
    const int virtualRow = rowOffset_ + i;
    const auto slot = static_cast<std::size_t>(virtualRow % areaHeight);
    pc::Cell* full = slots_.data() + slot * static_cast<std::size_t>(columns);
    if (slotRows_[slot] != virtualRow) {
      diagram_.DrawRow(virtualRow, 1, columns, nameOf, currentIndex_, colors, full);
      slotRows_[slot] = virtualRow;
    }
    areaRows_[static_cast<std::size_t>(i)] = full + from;
  }
  const pc::Cell blank{' ', line};
  const auto areaCell = [&](int row, int col) {  // 0-based within the area
    return col < count ? areaRows_[static_cast<std::size_t>(row)][col] : blank;
  };

  // The highlight stands on the screen only; the next redraw replaces it. Where it lies
  // outside the region it is written straight away.
  const TreeRecord record = Record(selected_);
  const uint8_t highlight =
      Attr(selected_ == currentIndex_ ? kTreeCurrentHighlightPair : kTreeHighlightPair);
  const std::string text = " " + record.name.Value() + " ";
  const int highlightRow = top_ + 3 + LineOf(selected_) - rowOffset_ - regionTop;
  const int highlightCol =
      left_ + 1 + TreeColumn(LevelOf(selected_), diagram_.nameWidth()) - colOffset_ - regionLeft;
  const int highlightEnd = highlightCol + static_cast<int>(text.size());
  for (int k = 0; k < static_cast<int>(text.size()); ++k) {
    const int col = highlightCol + k;
    if (highlightRow < 0 || highlightRow >= height || col < 0 || col >= width)
      screen_.PutCell(regionTop + highlightRow, regionLeft + col,
                      pc::Cell{static_cast<uint8_t>(text[static_cast<std::size_t>(k)]), highlight});
  }

  // Each cell of the region: the margin arrows tell where the diagram goes on beyond the area.
  // Only what differs from the screen is put.
  if (shown_.size() != static_cast<std::size_t>(width * height))
    shown_.assign(static_cast<std::size_t>(width * height), pc::Cell{0, 0});
  pc::Cell* was = shown_.data();
  for (int row = 0; row < height; ++row) {
    const bool inArea = row >= 1 && row <= areaHeight;
    for (int col = 0; col < width; ++col, ++was) {
      pc::Cell c = blank;
      if (row == highlightRow && col >= highlightCol && col < highlightEnd) {
        c = pc::Cell{static_cast<uint8_t>(text[static_cast<std::size_t>(col - highlightCol)]),
                     highlight};
      } else if (inArea) {
        if (col >= 1 && col <= areaWidth) {
          c = areaCell(row - 1, col - 1);
        } else if (col == 0) {
          if (HiddenLeft(areaCell(row - 1, 0).ch)) c.ch = kArrowLeft;
        } else if (HiddenRight(areaCell(row - 1, areaWidth - 1).ch)) {
          c.ch = kArrowRight;
        }
      } else if (col >= 1 && col <= areaWidth) {
        if (row == 0 && PointsUp(areaCell(0, col - 1).ch)) c.ch = kArrowUp;
        if (row == height - 1 && PointsDown(areaCell(areaHeight - 1, col - 1).ch))
          c.ch = kArrowDown;
      }
      if (c == *was) continue;
      screen_.PutCell(regionTop + row, regionLeft + col, c);
      *was = c;
    }
  }
  screen_.ShowMouse();
  lastRowOffset_ = rowOffset_;
  lastColOffset_ = colOffset_;
  lastSelected_ = selected_;
}

}  // namespace vk::run
