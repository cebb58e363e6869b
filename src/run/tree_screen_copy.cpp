#include "run/tree_screen_copy.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace vk::run {

namespace {

// A cell as the two bytes it is, so that comparing two is one comparison.
static_assert(sizeof(pc::Cell) == 2 && std::has_unique_object_representations_v<pc::Cell>);
uint16_t BitsOf(pc::Cell cell) {
  return std::bit_cast<uint16_t>(cell);
}

}  // namespace

void TreeScreenCopy::Reset(const TreeRegion& region, uint8_t attr) {
  region_ = region;
  cells_.clear();
  if (!region.holdsArea()) return;
  // No cell holds 0 in both bytes, so every margin cell differs from what the redraw puts.
  cells_.assign(region.cells(), pc::Cell{0, 0});
  for (int row = 1; row <= region.areaHeight(); ++row)
    std::fill_n(cells_.begin() + static_cast<std::ptrdiff_t>(region.IndexOf(row, 1)),
                region.areaWidth(), pc::Cell{' ', attr});
}

void TreeScreenCopy::Release() {
  Reset(TreeRegion{}, 0);
  cells_.shrink_to_fit();
}

void TreeScreenCopy::ScrollAreaUp(tk::Screen& screen, int lines, uint8_t attr) {
  const int areaWidth = region_.areaWidth();
  const int areaHeight = region_.areaHeight();
  // The video counts from 0, so the area's top-left cell there is the region's top-left cell
  // as the toolkit counts.
  screen.video().ScrollUp(region_.top, region_.left, region_.top + areaHeight - 1,
                          region_.left + areaWidth - 1, lines, attr);
  for (int row = 1; row <= areaHeight; ++row) {
    pc::Cell* cells = cells_.data() + region_.IndexOf(row, 1);
    if (row + lines <= areaHeight) {
      std::copy_n(cells_.data() + region_.IndexOf(row + lines, 1), areaWidth, cells);
    } else {
      std::fill_n(cells, areaWidth, pc::Cell{' ', attr});
    }
  }
}

void TreeScreenCopy::PutRow(tk::Screen& screen, const pc::Cell* picture, int row) {
  if (row < 0 || row >= region_.height) return;
  const int width = region_.width;
  const pc::Cell* now = picture + region_.IndexOf(row, 0);
  pc::Cell* was = cells_.data() + region_.IndexOf(row, 0);
  // A row is compared as bytes first: most rows of a redraw have not changed.
  if (std::memcmp(now, was, static_cast<std::size_t>(width) * sizeof(pc::Cell)) == 0) return;
  int first = 0;
  while (BitsOf(now[first]) == BitsOf(was[first])) ++first;
  int last = width - 1;
  while (BitsOf(now[last]) == BitsOf(was[last])) --last;
  screen.PutCells(region_.top + row, region_.left + first, now + first, last - first + 1);
  std::copy(now + first, now + last + 1, was + first);
}

void TreeScreenCopy::PutMarginCells(tk::Screen& screen, const pc::Cell* picture, int row) {
  for (const int col : {0, region_.width - 1}) {
    const std::size_t i = region_.IndexOf(row, col);
    if (picture[i] == cells_[i]) continue;
    screen.PutCell(region_.top + row, region_.left + col, picture[i]);
    cells_[i] = picture[i];
  }
}

}  // namespace vk::run
