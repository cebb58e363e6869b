// The tree view's redraw: it builds the next picture of the region (the visible area and its
// margin) and puts on the screen only what changed since the last redraw. How much that is
// depends on how the view moved, decided once per redraw (Change):
//   - it stands where it stood: only the old and the new highlight's lines change;
//   - it moved down by fewer lines than the area has: the area is scrolled up on the screen, so
//     that only the lines that came in, the margin and the two highlights' lines are built and
//     compared;
//   - anything else: every line is built and compared.
#pragma once

#include <cstdint>
#include <string>

#include "run/tree_picture.h"
#include "run/tree_region.h"
#include "run/tree_screen_copy.h"
#include "toolkit/screen.h"

namespace vk::run {

// Where the view stands: the diagram row and column shown in the area's top-left cell (1-based;
// 0 before the first redraw) and the selected directory.
struct ViewPosition {
  int row = 0;
  int column = 0;
  int32_t selected = 0;
  friend bool operator==(const ViewPosition&, const ViewPosition&) = default;
};

// The selected directory's highlight: a blank, its name and a blank over its name in the
// diagram. It stands on the screen only; the next redraw replaces it.
struct Highlight {
  int32_t line = 0;  // the diagram line (0-based)
  int column = 0;    // the diagram column (1-based) of the leading blank
  std::string text;
  uint8_t attr = 0;
};

class TreeViewPainter {
 public:
  // After the area was cleared in `attr`, for a diagram `columns` wide: nothing drawn yet.
  void Reset(const TreeRegion& region, int columns, uint8_t attr);
  void Release();

  // Where the view stood at the last redraw.
  const ViewPosition& drawn() const { return drawn_; }

  // Shows the view at `at`: the diagram's part, the margin arrows and the highlight.
  void Redraw(tk::Screen& screen, const TreePicture::Source& source, const ViewPosition& at,
              const Highlight& highlight);

 private:
  enum class Change { kHighlight, kScrolledDown, kWhole };
  Change ChangeTo(const ViewPosition& at, const tk::Screen& screen) const;

  void RedrawHighlight(tk::Screen& screen, const TreePicture::Source& source,
                       const ViewPosition& at, const Highlight& highlight);
  void RedrawScrolledDown(tk::Screen& screen, const TreePicture::Source& source,
                          const ViewPosition& at, const Highlight& highlight);
  void RedrawWhole(tk::Screen& screen, const TreePicture::Source& source, const ViewPosition& at,
                   const Highlight& highlight);

  // Writes the highlight into the picture and returns its region row.
  int PutHighlight(tk::Screen& screen, const Highlight& highlight, const ViewPosition& at);
  // The region row of a diagram line with the view at `at` (the area's lines are rows 1 on).
  static int RegionRowOf(int32_t line, const ViewPosition& at) { return line + 2 - at.row; }

  TreeRegion region_;
  TreePicture picture_;
  TreeScreenCopy shown_;
  ViewPosition drawn_;
  int32_t drawnHighlightLine_ = 0;
};

}  // namespace vk::run
