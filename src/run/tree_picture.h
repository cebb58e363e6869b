// The tree view's next picture of its region, built line by line from the diagram. Each area
// line is the diagram's line at the view's offsets with an arrow in the margin cell on either
// side where the line goes on beyond the area (◄, ►); the margin rows hold ▲ over the lines that
// go on upwards and ▼ under those that go on downwards. The painter writes the highlight over
// it last (tree_view_painter.h).
//
// Each diagram line is drawn at its full width into a slot of its own and kept while it stays
// in the area (diagram row r in slot r modulo the area's height), so that neither scrolling
// down nor moving right and back draws it again.
#pragma once

#include <cstdint>
#include <vector>

#include "pc/video.h"
#include "run/tree_diagram.h"
#include "run/tree_region.h"

namespace vk::run {

class TreePicture {
 public:
  // Where the lines come from: the laid-out diagram, the names of its directories, the drive's
  // current directory (whose name has a colour of its own; 0: none) and the colours.
  struct Source {
    const TreeDiagram& diagram;
    const TreeDiagram::NameOf& nameOf;
    int32_t currentIndex;
    TreeDiagram::Colors colors;
  };

  // A picture of the region for a diagram `columns` wide, with no line drawn yet.
  void Reset(const TreeRegion& region, int columns);
  void Release();

  // Builds area line `line` (0-based; region row line + 1) at the offsets, margin cells and all.
  void BuildLine(int line, int rowOffset, int colOffset, const Source& source);
  // Builds the margin rows from the area's first and last line as they stand.
  void BuildMarginRows(uint8_t attr);
  // Moves the area's lines, their margin cells with them, up by `lines`: the view moved down
  // and they stay in the area.
  void MoveLinesUp(int lines);

  // A cell of the region, for the highlight.
  pc::Cell& at(int row, int col) { return cells_[region_.IndexOf(row, col)]; }
  // The whole picture, row by row (TreeRegion::IndexOf).
  const pc::Cell* cells() const { return cells_.data(); }

 private:
  // The full-width diagram row (1-based), drawn now unless its slot holds it already.
  const pc::Cell* FullLine(int diagramRow, const Source& source);
  pc::Cell* RowStart(int row) { return cells_.data() + region_.IndexOf(row, 0); }

  TreeRegion region_;
  int columns_ = 0;
  std::vector<pc::Cell> cells_;
  std::vector<pc::Cell> slots_;  // areaHeight lines of columns_ cells
  std::vector<int> slotRows_;    // the diagram row each slot holds; -1: none
};

}  // namespace vk::run
