/*
 * Turns line counts and lengths into the box's screen geometry, and maps between scroll-bar rows
 * and line positions. ComputeBoxLayout settles the size first and then lets MoveTo derive the text
 * area, so a later move goes through the same arithmetic. The other functions work only on the
 * values passed in.
 */
#include "dialogs/message_box_layout.h"

#include <algorithm>

namespace vk::dialogs {

namespace {

constexpr int kScreenColumns = 80;

int VisibleLines(int requested, int32_t lineCount) {
  int32_t visible = requested;
  if (visible > lineCount) visible = lineCount;
  // Zero means automatic, and an empty list also ends up here; 20 requested of 30 lines falls back
  // to 16.
  if (visible == 0 || visible > kMaxVisibleLines)
    visible = std::min<int32_t>(lineCount, kMaxVisibleLines);
  return static_cast<int>(visible);
}

}  // namespace

void BoxLayout::MoveTo(int newColumn, int newRow) {
  // The size must be read before the corner changes, because Width and Height are differences of
  // the stored corners.
  const int width = Width();
  const int height = Height();
  column = newColumn;
  row = newRow;
  rightColumn = column + width - 1;
  bottomRow = row + height - 1;
  textLeft = column + kWindowMargin;
  textTop = row;
  textRight = textLeft + textWidth - 1;
  textBottom = textTop + visibleLines - 1;
}

BoxLayout ComputeBoxLayout(int longestLine, int32_t lineCount, int requestedVisible, int column,
                           int row, int screenRows) {
  BoxLayout layout;
  layout.textWidth = longestLine + 2 * kTextPadding;
  layout.visibleLines = VisibleLines(requestedVisible, lineCount);
  layout.scrollable = layout.visibleLines < lineCount;
  const int width = layout.textWidth + 2 * kWindowMargin + (layout.scrollable ? 1 : 0);
  const int height = layout.visibleLines + kButtonRows;
  if (column == 0) column = (kScreenColumns - width) / 2 + 1;
  if (row == 0) row = (screenRows - height) / 2 + 1;
  // MoveTo reads the size back from these corners, so they must be set first.
  layout.rightColumn = column + width - 1;
  layout.bottomRow = row + height - 1;
  layout.column = column;
  layout.row = row;
  layout.MoveTo(column, row);
  return layout;
}

std::vector<int> ButtonColumns(int interiorWidth, const std::vector<int>& widths, int gap,
                               int columnOffset) {
  std::vector<int> columns;
  if (widths.empty()) return columns;
  // The span is reckoned with the first button's width at its end; the callers' column
  // offsets are set against exactly this centring.
  int total = widths.front();
  for (std::size_t i = 0; i + 1 < widths.size(); ++i) total += widths[i] + gap + 3;
  // Interior 50, two buttons of width 10 and gap 2: total is 25, so they start at 13 and 28.
  int col = ((interiorWidth - 1) - total) / 2 + 1;
  for (std::size_t i = 0; i < widths.size(); ++i) {
    if (i > 0) col += widths[i - 1] + gap + 3;
    columns.push_back(col + columnOffset);
  }
  return columns;
}

int32_t TrackClickPosition(int row, const BoxLayout& layout, int32_t lineCount) {
  if (row == layout.textTop + 1) return 1;
  if (row == layout.textTop + layout.visibleLines - 2) return lineCount;
  const int lo = layout.textTop + 1;
  const int hi = layout.textBottom - 1;
  // With three visible lines or fewer the division below would have no positive span.
  if (hi <= lo) return 1;
  const int r = std::clamp(row, lo, hi);
  return static_cast<int32_t>(int64_t{lineCount - 1} * (r - lo + 1) / (hi - lo));
}

int32_t SliderValue(int32_t position, int visibleLines, int32_t lineCount) {
  const double top = position - visibleLines + 1;
  double f = static_cast<double>(lineCount) / visibleLines;
  if (f == 0) f = 1;
  // With 10 of 100 lines visible, position 30 gives top 21 and slider 23; the ends snap to 1 and
  // 100.
  double s = top + top / f;
  if (s <= visibleLines) s = 1;
  if (s >= lineCount - visibleLines + 1) s = lineCount;
  return static_cast<int32_t>(s);
}

}  // namespace vk::dialogs
