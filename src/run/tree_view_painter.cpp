#include "run/tree_view_painter.h"

namespace vk::run {

void TreeViewPainter::Reset(const TreeRegion& region, int columns, uint8_t attr) {
  region_ = region;
  picture_.Reset(region, columns);
  shown_.Reset(region, attr);
  drawn_ = ViewPosition{};
  drawnHighlightLine_ = 0;
}

void TreeViewPainter::Release() {
  picture_.Release();
  shown_.Release();
}

void TreeViewPainter::Redraw(tk::Screen& screen, const TreePicture::Source& source,
                             const ViewPosition& at, const Highlight& highlight) {
  if (!region_.holdsArea()) return;
  screen.HideMouse();
  screen.SetWindow(region_.left + 1, region_.top + 1, region_.left + region_.areaWidth(),
                   region_.top + region_.areaHeight());
  switch (ChangeTo(at, screen)) {
    case Change::kHighlight:
      RedrawHighlight(screen, source, at, highlight);
      break;
    case Change::kScrolledDown:
      RedrawScrolledDown(screen, source, at, highlight);
      break;
    case Change::kWhole:
      RedrawWhole(screen, source, at, highlight);
      break;
  }
  screen.ShowMouse();
  drawn_ = at;
  drawnHighlightLine_ = highlight.line;
}

TreeViewPainter::Change TreeViewPainter::ChangeTo(const ViewPosition& at,
                                                  const tk::Screen& screen) const {
  // Nothing drawn since the area was cleared.
  if (drawn_.row == 0) return Change::kWhole;
  if (at.row == drawn_.row && at.column == drawn_.column) return Change::kHighlight;
  // Only the screen itself can scroll, not a surface the writes go to instead.
  const int shift = at.row - drawn_.row;
  const bool canScroll = screen.target() == nullptr && at.column == drawn_.column;
  if (canScroll && shift > 0 && shift < region_.areaHeight()) return Change::kScrolledDown;
  return Change::kWhole;
}

// The view stands where it stood, and so do the lines and the margin rows (which never hold the
// highlight of a line in the area): the old highlight's line is built again without it, the new
// highlight is written over its own, and only those two lines are compared.
void TreeViewPainter::RedrawHighlight(tk::Screen& screen, const TreePicture::Source& source,
                                      const ViewPosition& at, const Highlight& highlight) {
  const int oldRow = RegionRowOf(drawnHighlightLine_, at);
  if (oldRow >= 1 && oldRow <= region_.areaHeight())
    picture_.BuildLine(oldRow - 1, at.row, at.column, source);
  const int newRow = PutHighlight(screen, highlight, at);
  shown_.PutRow(screen, picture_.cells(), oldRow);
  if (newRow != oldRow) shown_.PutRow(screen, picture_.cells(), newRow);
}

// The view moved down by fewer lines than the area has: the lines that stay in the area move
// up, in the picture as on the screen, and only the lines that came in, the old highlight's
// line (which moved up with the rest) and the margin rows are built and compared.
void TreeViewPainter::RedrawScrolledDown(tk::Screen& screen, const TreePicture::Source& source,
                                         const ViewPosition& at, const Highlight& highlight) {
  const int shift = at.row - drawn_.row;
  const int areaHeight = region_.areaHeight();
  const int firstNewRow = areaHeight - shift + 1;
  picture_.MoveLinesUp(shift);
  for (int line = firstNewRow - 1; line < areaHeight; ++line)
    picture_.BuildLine(line, at.row, at.column, source);
  const int oldRow = RegionRowOf(drawnHighlightLine_, at);
  if (oldRow >= 1 && oldRow < firstNewRow)
    picture_.BuildLine(oldRow - 1, at.row, at.column, source);
  picture_.BuildMarginRows(source.colors.lines);
  const int newRow = PutHighlight(screen, highlight, at);

  shown_.ScrollAreaUp(screen, shift, source.colors.lines);
  // The lines that moved up stand on the screen already, but for their margin cells, which do
  // not move with the area.
  for (int row = 1; row < firstNewRow; ++row) shown_.PutMarginCells(screen, picture_.cells(), row);
  for (int row = firstNewRow; row < region_.height; ++row)
    shown_.PutRow(screen, picture_.cells(), row);
  for (const int row : {0, oldRow, newRow}) {
    if (row < firstNewRow) shown_.PutRow(screen, picture_.cells(), row);
  }
}

// Anything else (nothing drawn yet, a move sideways or up, or down by the area's height or
// more): every line is built, from the full-width lines kept where they are still in the area,
// and every row compared.
void TreeViewPainter::RedrawWhole(tk::Screen& screen, const TreePicture::Source& source,
                                  const ViewPosition& at, const Highlight& highlight) {
  for (int line = 0; line < region_.areaHeight(); ++line)
    picture_.BuildLine(line, at.row, at.column, source);
  picture_.BuildMarginRows(source.colors.lines);
  PutHighlight(screen, highlight, at);
  for (int row = 0; row < region_.height; ++row) shown_.PutRow(screen, picture_.cells(), row);
}

// What of the highlight lies outside the region goes straight to the screen: a window too
// narrow for the name leaves no other place for it.
int TreeViewPainter::PutHighlight(tk::Screen& screen, const Highlight& highlight,
                                  const ViewPosition& at) {
  const int row = RegionRowOf(highlight.line, at);
  const int firstCol = highlight.column - at.column + 1;
  for (std::size_t k = 0; k < highlight.text.size(); ++k) {
    const int col = firstCol + static_cast<int>(k);
    const pc::Cell cell{static_cast<uint8_t>(highlight.text[k]), highlight.attr};
    if (row >= 0 && row < region_.height && col >= 0 && col < region_.width) {
      picture_.at(row, col) = cell;
    } else {
      screen.PutCell(region_.top + row, region_.left + col, cell);
    }
  }
  return row;
}

}  // namespace vk::run
