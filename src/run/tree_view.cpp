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

bool OneOf(uint8_t ch, std::initializer_list<uint8_t> set) {
  return std::find(set.begin(), set.end(), ch) != set.end();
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

  const int areaLeft = left_ + 2;
  const int areaTop = top_ + 2;
  const int areaRight = right_ - 2;
  const int areaBottom = bottom_ - 2;
  const int width = areaRight - areaLeft + 1;
  if (width <= 0 || areaBottom < areaTop) return;

  screen_.HideMouse();
  screen_.SetWindow(areaLeft, areaTop, areaRight, areaBottom);
  const TreeDiagram::Colors colors{Attr(kTreeLinePair), Attr(kTreeNamePair),
                                   Attr(kTreeCurrentPair)};
  const auto nameOf = [this](int32_t index) { return Record(index).name.Value(); };
  std::vector<pc::Cell> cells(static_cast<std::size_t>(width));
  for (int row = areaTop; row <= areaBottom; ++row) {
    diagram_.DrawRow(rowOffset_ + (row - areaTop), colOffset_, width, nameOf, currentIndex_, colors,
                     cells.data());
    for (int col = areaLeft; col <= areaRight; ++col)
      screen_.PutCell(row, col, cells[static_cast<std::size_t>(col - areaLeft)]);
  }

  // The margin arrows tell where the diagram goes on beyond the area.
  const uint8_t line = colors.lines;
  const auto at = [this](int row, int col) { return screen_.CellAt(row, col).ch; };
  const auto mark = [&](int row, int col, uint8_t ch) {
    screen_.PutCell(row, col, pc::Cell{ch, line});
  };
  mark(top_ + 1, left_ + 1, ' ');
  mark(top_ + 1, right_ - 1, ' ');
  mark(bottom_ - 1, left_ + 1, ' ');
  mark(bottom_ - 1, right_ - 1, ' ');
  for (int col = areaLeft; col <= areaRight; ++col) {
    mark(top_ + 1, col, OneOf(at(areaTop, col), {kLineV, kCornerUp, kTeeRight}) ? kArrowUp : ' ');
    mark(bottom_ - 1, col,
         OneOf(at(areaBottom, col), {kLineV, kTeeDown, kTeeRight}) ? kArrowDown : ' ');
  }
  for (int row = areaTop; row <= areaBottom; ++row) {
    mark(row, left_ + 1,
         OneOf(at(row, areaLeft), {' ', kLineV, kCornerUp, kTeeRight}) ? ' ' : kArrowLeft);
    mark(row, right_ - 1, OneOf(at(row, areaRight), {' ', kLineV}) ? ' ' : kArrowRight);
  }

  // The highlight stands on the screen only; the next redraw replaces it.
  const TreeRecord record = Record(selected_);
  const tk::ColorSet::Role pair =
      selected_ == currentIndex_ ? kTreeCurrentHighlightPair : kTreeHighlightPair;
  screen_.WriteAt(" " + record.name.Value() + " ", top_ + 3 + LineOf(selected_) - rowOffset_,
                  left_ + 1 + TreeColumn(LevelOf(selected_), diagram_.nameWidth()) - colOffset_,
                  Attr(pair));
  screen_.ShowMouse();

  lastRowOffset_ = rowOffset_;
  lastColOffset_ = colOffset_;
  lastSelected_ = selected_;
}

}  // namespace vk::run
