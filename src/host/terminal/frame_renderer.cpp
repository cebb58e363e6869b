/*
 * Each frame is built in two strings: Render collects changed cells in one, and puts them into the
 * output only if there are some, after hiding the cursor. Restart and FollowFont run first, since
 * they decide which entries of shown_ still count as known; PlaceCursor runs last and starts from
 * the position the cells left behind. The members for position, attribute and cursor state
 * describe the terminal after the returned bytes, so the caller must write each result completely
 * and in order.
 */
#include "host/terminal/frame_renderer.h"

#include <algorithm>
#include <cstdio>

#include "codepage/cp437.h"

namespace vk::host {
namespace {

// Plane 38 sets the foreground and 48 the background: plane 38 with 0xFF8000 gives ESC
// [38;2;255;128;0m.
void AppendRgb(std::string& out, int plane, uint32_t rgb) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "\x1b[%d;2;%u;%u;%um", plane, (rgb >> 16) & 0xFF,
                (rgb >> 8) & 0xFF, rgb & 0xFF);
  out += buffer;
}

// An entry 16..255 of the 256-colour palette, in the form every terminal that has them reads —
// also where the terminal's description knows only eight colours (a real xterm as "xterm").
void AppendIndexed(std::string& out, int plane, int index) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "\x1b[%d;5;%dm", plane, index);
  out += buffer;
}

void AppendColor(std::string& out, const Terminfo& terminfo, int plane, int color) {
  // A negative colour adds nothing, which leaves the terminal's default colour from the reset
  // before it.
  if (color >= 16) {
    AppendIndexed(out, plane, color);
  } else if (color >= 0) {
    out += plane == 38 ? terminfo.Foreground(color) : terminfo.Background(color);
  }
}

// The hint on a terminal too small for the screen.
std::string SmallHint(int rows, int termRows, int termCols) {
  char buffer[128];
  std::snprintf(buffer, sizeof buffer, " Terminal zu klein: %dx%d, nötig sind 80x%d ", termCols,
                termRows, rows);
  return buffer;
}

}  // namespace

std::string StyleBytes(const CellStyle& style, const Terminfo& terminfo) {
  // The reset comes first so that the string works after any other style; StyleString can
  // therefore cache one per attribute.
  std::string s = terminfo.reset;
  if (style.bold) s += terminfo.bold;
  if (style.underline) s += terminfo.underline;
  if (style.reverse) s += terminfo.reverse;
  if (style.blink) s += terminfo.blink;
  if (style.rgb) {
    AppendRgb(s, 38, style.fgRgb);
    AppendRgb(s, 48, style.bgRgb);
  } else {
    AppendColor(s, terminfo, 38, style.fg);
    AppendColor(s, terminfo, 48, style.bg);
  }
  return s;
}

FrameRenderer::FrameRenderer(const Terminfo& terminfo, ColorDepth depth,
                             const GlyphFamilies& families)
    : terminfo_(terminfo), depth_(depth), glyphs_(families) {}

const std::string& FrameRenderer::StyleString(uint8_t attr) {
  std::string& s = styles_[attr];
  if (styleReady_[attr]) return s;
  s = StyleBytes(StyleOf(attr, look_.monochrome, look_.blink, depth_), terminfo_);
  styleReady_[attr] = true;
  return s;
}

void FrameRenderer::Restart(const Look& look, std::string& out) {
  // Compared before look_ is overwritten. Cached styles depend on these two fields alone, so a
  // mere resize keeps them.
  if (look.monochrome != look_.monochrome || look.blink != look_.blink) styleReady_.fill(false);
  look_ = look;
  // Sized for the most rows the PC can have, so a cell's index does not depend on the current
  // mode.
  shown_.assign(static_cast<size_t>(pc::Video::kMaxRows) * pc::Video::kColumns, Shown{});
  out += terminfo_.reset;
  out += terminfo_.clearScreen;
  curRow_ = curCol_ = -1;
  curAttr_ = -1;
  hintShown_ = false;
  valid_ = true;
}

void FrameRenderer::FollowFont(const pc::Video& video) {
  const std::bitset<256> changed = glyphs_.Follow(video);
  if (changed.none()) return;
  for (Shown& shown : shown_)
    if (changed.test(shown.cell.ch)) shown.known = false;
}

void FrameRenderer::PlaceCursor(const pc::Video& video, int visibleRows, int visibleCols,
                                std::string& out) {
  int row = video.cursorRow();
  int col = video.cursorColumn();
  bool show =
      video.cursorShape() != pc::CursorShape::kHidden && row < visibleRows && col < visibleCols;
  // While hidden, shape and position are left alone; the comparisons below catch up once the
  // cursor shows again.
  if (!show) {
    if (cursorShown_) out += terminfo_.hideCursor;
    cursorShown_ = false;
    return;
  }
  int style = video.cursorShape() == pc::CursorShape::kBlock ? 1 : 3;
  if (style != cursorStyle_) {
    out += terminfo_.CursorStyle(style);
    cursorStyle_ = style;
  }
  if (row != curRow_ || col != curCol_) {
    out += terminfo_.MoveTo(row, col);
    curRow_ = row;
    curCol_ = col;
  }
  if (!cursorShown_) out += terminfo_.showCursor;
  cursorShown_ = true;
}

std::string FrameRenderer::Render(const pc::Video& video, const pc::Mouse& mouse, int termRows,
                                  int termCols, bool pointerAllowed) {
  std::string out;
  Look look{video.IsMonochrome(), video.blink(), video.rows(), termRows, termCols};
  if (!valid_ || !(look == look_)) Restart(look, out);
  FollowFont(video);

  bool small = termRows < video.rows() || termCols < video.columns();
  // A small terminal gives up its last row to the hint: 25 rows on a terminal of 24 leave rows 0
  // to 22 for cells and row 23 for the hint. The clamp turns the -1 of a terminal without rows
  // into 0.
  int visibleRows = std::clamp(small ? termRows - 1 : video.rows(), 0, video.rows());
  int visibleCols = std::clamp(termCols, 0, video.columns());
  bool pointer = pointerAllowed && mouse.visible();

  std::string cells;
  for (int r = 0; r < visibleRows; ++r) {
    for (int c = 0; c < visibleCols; ++c) {
      pc::Cell cell = video.At(r, c);
      // The pointer replaces the cell before the comparison, so the cell it leaves differs from
      // shown_ and is redrawn without extra work.
      if (pointer && r == mouse.row() && c == mouse.col())
        cell = pc::Cell{mouse.pointerChar(), mouse.pointerAttr()};
      Shown& shown = shown_[static_cast<size_t>(r) * pc::Video::kColumns + c];
      if (shown.known && shown.cell == cell) continue;
      shown = Shown{cell, true};
      // Neighbouring changed cells need no move, as each character advances the cursor by one
      // column.
      if (r != curRow_ || c != curCol_) cells += terminfo_.MoveTo(r, c);
      if (cell.attr != curAttr_) {
        cells += StyleString(cell.attr);
        curAttr_ = cell.attr;
      }
      bool hidden = StyleOf(cell.attr, look_.monochrome, look_.blink, depth_).hidden;
      codepage::AppendUtf8(cells, hidden ? U' ' : GlyphOf(cell.ch));
      curRow_ = r;
      curCol_ = c + 1;
      if (curCol_ >= termCols) curRow_ = curCol_ = -1;  // at the margin the terminals disagree
    }
  }
  if (small && termRows >= 1 && !hintShown_) {
    std::string hint = codepage::Cp437(SmallHint(video.rows(), termRows, termCols));
    // Cut or padded while one byte is one column; in UTF-8 the ö would count twice.
    hint.resize(static_cast<size_t>(std::max(termCols, 0)), ' ');
    cells += terminfo_.MoveTo(termRows - 1, 0);
    cells += terminfo_.reset;
    cells += terminfo_.reverse;
    cells += codepage::Utf8FromCp437(hint);
    hintShown_ = true;
    curRow_ = curCol_ = -1;
    // The hint's reverse style matches no attribute, so the next cell must send its style again.
    curAttr_ = -1;
  }

  if (!cells.empty()) {
    if (cursorShown_) out += terminfo_.hideCursor;
    cursorShown_ = false;
    out += cells;
  }
  PlaceCursor(video, visibleRows, visibleCols, out);
  return out;
}

}  // namespace vk::host
