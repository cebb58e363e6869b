// The tree view's region as it stands on the screen since the last redraw, cell by cell, so
// that a redraw puts only what differs from it: the view changes a few rows for every
// directory of a run.
#pragma once

#include <cstdint>
#include <vector>

#include "pc/video.h"
#include "run/tree_region.h"
#include "toolkit/screen.h"

namespace vk::run {

class TreeScreenCopy {
 public:
  // The region just after its area was cleared in `attr`: the area blank, the margin unknown,
  // so that the first redraw puts all of it.
  void Reset(const TreeRegion& region, uint8_t attr);
  void Release();

  // Scrolls the area up by `lines` on the screen and here alike, as a view that moved down
  // needs: the lines that stay need not be put again. The lines that come in are blanks in
  // `attr`; the margin columns do not move.
  void ScrollAreaUp(tk::Screen& screen, int lines, uint8_t attr);
  // Puts the cells of region row `row` of `picture` (a picture of the region, row by row) that
  // differ from the screen: what lies between the first and the last changed cell, in one go.
  // Rows outside the region are left alone.
  void PutRow(tk::Screen& screen, const pc::Cell* picture, int row);
  // Puts the two margin cells of region row `row` of `picture` where they differ.
  void PutMarginCells(tk::Screen& screen, const pc::Cell* picture, int row);

 private:
  TreeRegion region_;
  std::vector<pc::Cell> cells_;
};

}  // namespace vk::run
