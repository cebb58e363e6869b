// A pull-down box of a menu: items one per row in a box with the double-line frame, separators
// (╟──╢) between groups, the highlighted item across the whole width of the box. A box taller
// than the room below the bar shows as many rows as fit and scrolls with the highlight; arrows
// ▲ and ▼ in its right frame say that rows are hidden above or below.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/color_set.h"
#include "toolkit/hot_key_text.h"
#include "toolkit/rect.h"
#include "toolkit/window.h"

namespace vk::tk {

class Screen;

// An item of the bar or of a pull-down.
struct MenuItem {
  HotKeyText name;
  int position = 0;  // column on the bar, row (1-based) inside a pull-down
  int32_t code = 0;
  std::string help;
  bool separator = false;
};

// Writes an item's name at a cell and fills `width` columns with its colour: the window text
// pair, or the selected list item pair while highlighted; the hot-key letter shows in the
// highlighted list item pair, or the highlight pair on a highlighted item.
void DrawMenuItem(Screen& screen, const ColorSet& colors, const MenuItem& item, int row, int col,
                  int width, bool highlighted);

class PullDown {
 public:
  // The interior of the box, in screen coordinates.
  explicit PullDown(Rect interior) : interior_(interior), shown_(interior) {}

  Rect interior() const { return interior_; }
  const std::vector<MenuItem>& items() const { return items_; }
  const MenuItem& item(int index) const { return items_[static_cast<size_t>(index)]; }
  // False when the item's row or name lies outside the box.
  bool Add(MenuItem item);

  // The first and last item that can be highlighted (-1 when there is none), the next one up
  // or down from `from`, wrapping around.
  int First() const { return Step(-1, 1); }
  int Last() const { return Step(static_cast<int>(items_.size()), -1); }
  int Step(int from, int direction) const;
  // The item on a screen cell (-1: none, or a separator).
  int ItemAt(int row, int col) const;
  // -1 or 1 when the cell holds the arrow ▲ or ▼ of a scrolled box, else 0.
  int ArrowAt(int row, int col) const;
  // The item nearest to the box's edge among those hidden above (-1) or below (1) it; -1 when
  // there is none.
  int HiddenNeighbour(int direction) const;
  int ItemOfHotKey(uint8_t letter) const;
  int IndexOf(int32_t code) const;

  // Opens the box on the screen with the highlighted item, its frame on no row below
  // `lowestRow`; false when not even one row fits.
  bool Open(Screen& screen, const ColorSet& colors, int highlighted, int lowestRow);
  // Draws the items, scrolled so that the highlighted one is shown.
  void Draw(int highlighted);
  void Close() { window_.reset(); }
  bool open() const { return window_ != nullptr; }
  // The box as it stands on the screen: its frame and its shown rows.
  Rect outer() const { return shown_.Grown(1); }

 private:
  // The screen row of an item row (1-based), or 0 while it is scrolled out of the box.
  int ScreenRow(int position) const;
  void DrawArrows(Screen& screen, uint8_t frame) const;

  Rect interior_;   // as if every row were shown
  Rect shown_;      // the rows that fit
  int scroll_ = 0;  // item rows hidden above
  std::vector<MenuItem> items_;
  std::unique_ptr<Window> window_;
};

}  // namespace vk::tk
