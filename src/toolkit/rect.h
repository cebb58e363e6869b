// A rectangle of screen cells, 1-based, corners inclusive.
#pragma once

namespace vk::tk {

struct Rect {
  int left = 1;
  int top = 1;
  int right = 1;
  int bottom = 1;

  int Width() const { return right - left + 1; }
  int Height() const { return bottom - top + 1; }
  bool Empty() const { return right < left || bottom < top; }
  bool Contains(int row, int col) const {
    return row >= top && row <= bottom && col >= left && col <= right;
  }
  // Inside a rectangle of `other`: every cell of this one lies in it.
  bool Inside(const Rect& other) const {
    return left >= other.left && right <= other.right && top >= other.top && bottom <= other.bottom;
  }
  Rect Grown(int cells) const {
    return Rect{left - cells, top - cells, right + cells, bottom + cells};
  }
  Rect Moved(int rows, int cols) const {
    return Rect{left + cols, top + rows, right + cols, bottom + rows};
  }
  friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace vk::tk
