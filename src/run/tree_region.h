// Where the tree view stands on the screen: its region is the visible area with a margin of one
// cell around it, in which the scroll arrows stand. The region's rows and columns count from 0
// at its top-left cell: rows 0 and height - 1 are the margin rows, columns 0 and width - 1 the
// margin columns, and the area lies between them.
#pragma once

#include <cstddef>

namespace vk::run {

struct TreeRegion {
  int left = 0;  // screen column of the region's column 0 (1-based, as the toolkit counts)
  int top = 0;   // screen row of the region's row 0
  int width = 0;
  int height = 0;

  // The region inside a window with these frame corners: the area starts two cells inside them.
  static TreeRegion InWindow(int left, int top, int right, int bottom) {
    return {left + 1, top + 1, right - left - 1, bottom - top - 1};
  }

  int areaWidth() const { return width - 2; }
  int areaHeight() const { return height - 2; }
  // Whether there is an area at all.
  bool holdsArea() const { return areaWidth() > 0 && areaHeight() > 0; }
  std::size_t cells() const {
    return static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  }
  // The index of a cell in a picture of the region, row by row.
  std::size_t IndexOf(int row, int col) const {
    return static_cast<std::size_t>(row) * static_cast<std::size_t>(width) +
           static_cast<std::size_t>(col);
  }
};

}  // namespace vk::run
