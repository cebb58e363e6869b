#include "run/tree_picture.h"

#include <algorithm>

#include "run/tree_glyphs.h"

namespace vk::run {

namespace {

using namespace tree_glyph;

// ▲ stands over a line that goes on upwards from the area's first line, ▼ under one that goes
// on downwards from its last; ◄ beside a cell at the area's left edge that has something on its
// left (a name or a horizontal line: anything but a blank and │ └ ├), ► beside one at the right
// edge that has something on its right (anything but a blank and │).
bool GoesOnUp(uint8_t ch) {
  return ch == kLineV || ch == kCornerUp || ch == kTeeRight;
}
bool GoesOnDown(uint8_t ch) {
  return ch == kLineV || ch == kTeeDown || ch == kTeeRight;
}
bool GoesOnLeft(uint8_t ch) {
  return ch != ' ' && ch != kLineV && ch != kCornerUp && ch != kTeeRight;
}
bool GoesOnRight(uint8_t ch) {
  return ch != ' ' && ch != kLineV;
}

}  // namespace

void TreePicture::Reset(const TreeRegion& region, int columns) {
  region_ = region;
  columns_ = columns;
  cells_.clear();
  slots_.clear();
  slotRows_.clear();
  if (!region.holdsArea()) return;
  const auto lines = static_cast<std::size_t>(region.areaHeight());
  cells_.assign(region.cells(), pc::Cell{});
  slots_.assign(lines * static_cast<std::size_t>(std::max(columns, 0)), pc::Cell{});
  slotRows_.assign(lines, -1);
}

void TreePicture::Release() {
  Reset(TreeRegion{}, 0);
  cells_.shrink_to_fit();
  slots_.shrink_to_fit();
  slotRows_.shrink_to_fit();
}

const pc::Cell* TreePicture::FullLine(int diagramRow, const Source& source) {
  const auto slot = static_cast<std::size_t>(diagramRow % region_.areaHeight());
  pc::Cell* full = slots_.data() + slot * static_cast<std::size_t>(columns_);
  if (slotRows_[slot] != diagramRow) {
    source.diagram.DrawRow(diagramRow, 1, columns_, source.nameOf, source.currentIndex,
                           source.colors, full);
    slotRows_[slot] = diagramRow;
  }
  return full;
}

void TreePicture::BuildLine(int line, int rowOffset, int colOffset, const Source& source) {
  const int width = region_.width;
  const int areaWidth = region_.areaWidth();
  const uint8_t attr = source.colors.lines;
  const int from = colOffset - 1;
  const int count = std::clamp(columns_ - from, 0, areaWidth);
  const pc::Cell* full = FullLine(rowOffset + line, source);
  pc::Cell* out = RowStart(line + 1);
  std::copy_n(full + from, count, out + 1);
  std::fill(out + 1 + count, out + width, pc::Cell{' ', attr});
  out[0] = pc::Cell{GoesOnLeft(out[1].ch) ? kArrowLeft : uint8_t{' '}, attr};
  out[width - 1] = pc::Cell{GoesOnRight(out[areaWidth].ch) ? kArrowRight : uint8_t{' '}, attr};
}

void TreePicture::BuildMarginRows(uint8_t attr) {
  const int width = region_.width;
  const int areaWidth = region_.areaWidth();
  pc::Cell* topMargin = RowStart(0);
  pc::Cell* bottomMargin = RowStart(region_.height - 1);
  std::fill_n(topMargin, width, pc::Cell{' ', attr});
  std::fill_n(bottomMargin, width, pc::Cell{' ', attr});
  const pc::Cell* firstLine = RowStart(1);
  const pc::Cell* lastLine = RowStart(region_.areaHeight());
  for (int col = 1; col <= areaWidth; ++col) {
    if (GoesOnUp(firstLine[col].ch)) topMargin[col].ch = kArrowUp;
    if (GoesOnDown(lastLine[col].ch)) bottomMargin[col].ch = kArrowDown;
  }
}

void TreePicture::MoveLinesUp(int lines) {
  std::copy(RowStart(1 + lines), RowStart(region_.areaHeight() + 1), RowStart(1));
}

}  // namespace vk::run
