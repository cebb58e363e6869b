// The geometry of a message box, computed once when the box is prepared: the text area's width
// and visible lines, the window interior, the text area on the screen, where the buttons stand,
// and the arithmetic of its scroll bar.
#pragma once

#include <cstdint>
#include <vector>

namespace vk::dialogs {

// Blank columns on each side of the longest line inside the text area.
constexpr int kTextPadding = 2;
// Columns between the window's inner edge and the text area, on each side.
constexpr int kWindowMargin = 3;
constexpr int kMaxVisibleLines = 16;
// Rows below the text: a blank row, the buttons, a blank row.
constexpr int kButtonRows = 3;

struct BoxLayout {
  int textWidth = 0;
  int visibleLines = 0;
  bool scrollable = false;
  // The window interior on the screen, 1-based.
  int column = 0;
  int row = 0;
  int rightColumn = 0;
  int bottomRow = 0;
  // The text area on the screen.
  int textLeft = 0;
  int textTop = 0;
  int textRight = 0;
  int textBottom = 0;

  int Width() const { return rightColumn - column + 1; }
  int Height() const { return bottomRow - row + 1; }
  // Puts the interior's top-left corner at (column, row), the text area with it.
  void MoveTo(int newColumn, int newRow);
};

// `longestLine` is the widest line's shown length; `column` and `row` 0 centre the box on 80
// columns and on the screen's rows.
BoxLayout ComputeBoxLayout(int longestLine, int32_t lineCount, int requestedVisible, int column,
                           int row, int screenRows);

// The interior column (1-based) at which each button of the given widths starts, in one row
// below the text, the gap and column offset applied.
std::vector<int> ButtonColumns(int interiorWidth, const std::vector<int>& widths, int gap,
                               int columnOffset);

// The position (the number of the last line shown) a click on the scroll-bar track at screen
// row `row` asks for, before it is clamped to [visible lines, line count].
int32_t TrackClickPosition(int row, const BoxLayout& layout, int32_t lineCount);

// The scroll-bar slider value for a position.
int32_t SliderValue(int32_t position, int visibleLines, int32_t lineCount);

}  // namespace vk::dialogs
