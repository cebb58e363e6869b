#include "host/terminal/final_screen.h"

#include <algorithm>

#include "codepage/cp437.h"
#include "host/terminal/cell_glyphs.h"
#include "host/terminal/frame_renderer.h"

namespace vk::host {
namespace {

constexpr uint8_t kPlainAttr = 0x07;

bool Blank(uint8_t ch) {
  return ch == ' ' || ch == 0x00 || ch == 0xFF;
}

// Writes cells of one screen row, switching styles only where the attribute changes.
class RowWriter {
 public:
  RowWriter(const pc::Video& video, const Terminfo& terminfo, ColorDepth depth,
            const GlyphFamilies& families)
      : video_(video), terminfo_(terminfo), depth_(depth), glyphs_(families) {
    glyphs_.Follow(video);
  }

  // The number of cells of a row up to the last one that shows something.
  int ShownEnd(int row) const {
    int end = video_.columns();
    while (end > 0) {
      const pc::Cell cell = video_.At(row, end - 1);
      if (cell.attr != kPlainAttr || !Blank(cell.ch)) break;
      --end;
    }
    return end;
  }

  // Cells 0 .. end - 1 of the row, then the terminal's own colours again.
  void Cells(int row, int end, std::string& out) {
    for (int col = 0; col < end; ++col) {
      const pc::Cell cell = video_.At(row, col);
      const CellStyle style = StyleOf(cell.attr, video_.IsMonochrome(), video_.blink(), depth_);
      if (cell.attr != attr_) {
        out += cell.attr == kPlainAttr ? terminfo_.reset : StyleBytes(style, terminfo_);
        attr_ = cell.attr;
      }
      codepage::AppendUtf8(out, style.hidden ? U' ' : glyphs_[cell.ch]);
    }
    if (attr_ != kPlainAttr) {
      out += terminfo_.reset;
      attr_ = kPlainAttr;
    }
  }

 private:
  const pc::Video& video_;
  const Terminfo& terminfo_;
  ColorDepth depth_;
  CellGlyphs glyphs_;
  uint8_t attr_ = kPlainAttr;
};

}  // namespace

std::string FinalScreenBytes(const pc::Video& video, const Terminfo& terminfo, ColorDepth depth,
                             const GlyphFamilies& families) {
  RowWriter writer(video, terminfo, depth, families);
  const int cursorRow = std::clamp(video.cursorRow(), 0, video.rows() - 1);
  const int cursorCol = std::clamp(video.cursorColumn(), 0, video.columns() - 1);
  int lastShown = video.rows() - 1;
  while (lastShown > cursorRow && writer.ShownEnd(lastShown) == 0) --lastShown;

  std::string out;
  for (int row = 0; row < cursorRow; ++row) {
    writer.Cells(row, writer.ShownEnd(row), out);
    out += "\r\n";
  }
  // The cursor's row up to the cursor, blanks included, so that the cursor stands in its column.
  const int end = std::max(writer.ShownEnd(cursorRow), cursorCol);
  writer.Cells(cursorRow, end, out);
  if (lastShown == cursorRow && end == cursorCol) return out;

  // Text to the right of the cursor or below it: it is printed too, and the cursor goes back.
  for (int row = cursorRow + 1; row <= lastShown; ++row) {
    out += "\r\n";
    writer.Cells(row, writer.ShownEnd(row), out);
  }
  out += '\r';
  out += terminfo.CursorUp(lastShown - cursorRow);
  out += terminfo.CursorRight(cursorCol);
  return out;
}

}  // namespace vk::host
