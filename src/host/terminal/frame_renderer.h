// Turns the PC's screen into the bytes that bring a terminal up to date. It remembers what the
// terminal shows, so a frame sends only the cells that changed, then places the cursor. The
// DOS screen stands at the top left; on a terminal too small for it, the part that fits is
// shown with a one-line hint on the terminal's last row. The mouse pointer is drawn as the
// DOS text pointer: its cell shows the pointer's character and attribute. Characters are those
// of host/terminal/cell_glyphs.h: when a font load changes what a code shows, the cells holding
// that code are sent again, though their bytes stayed the same.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "host/terminal/cell_glyphs.h"
#include "host/terminal/glyph_matcher.h"
#include "host/terminal/terminal_style.h"
#include "host/terminal/terminfo.h"
#include "pc/mouse.h"
#include "pc/video.h"

namespace vk::host {

// The bytes that make the terminal draw in a style: a reset, then what the style adds.
std::string StyleBytes(const CellStyle& style, const Terminfo& terminfo);

class FrameRenderer {
 public:
  // `families`: the picture characters the terminal can show for glyphs a font changes.
  FrameRenderer(const Terminfo& terminfo, ColorDepth depth, const GlyphFamilies& families);

  // The bytes that make a terminal of the given size show the screen. After Invalidate (and
  // on the first frame, a new terminal size or a new screen geometry) the terminal is cleared
  // and everything is drawn.
  // The pointer is drawn only when `pointerAllowed` (the terminal has reported the mouse).
  std::string Render(const pc::Video& video, const pc::Mouse& mouse, int termRows, int termCols,
                     bool pointerAllowed = true);
  void Invalidate() { valid_ = false; }

  // What a code shows as of the last frame.
  char32_t GlyphOf(uint8_t ch) const { return glyphs_[ch]; }

 private:
  struct Look {
    bool monochrome = false;
    bool blink = true;
    int rows = 0;
    int termRows = 0;
    int termCols = 0;
    friend bool operator==(const Look&, const Look&) = default;
  };
  struct Shown {
    pc::Cell cell;
    bool known = false;
  };

  void Restart(const Look& look, std::string& out);
  // Forgets the cells whose code now shows another character.
  void FollowFont(const pc::Video& video);
  const std::string& StyleString(uint8_t attr);
  void PlaceCursor(const pc::Video& video, int visibleRows, int visibleCols, std::string& out);

  const Terminfo& terminfo_;
  ColorDepth depth_;
  CellGlyphs glyphs_;
  bool valid_ = false;
  Look look_;
  std::vector<Shown> shown_;
  std::array<std::string, 256> styles_;
  std::array<bool, 256> styleReady_{};
  int curRow_ = -1, curCol_ = -1;  // where the terminal's cursor stands; -1: not known
  int curAttr_ = -1;               // the attribute the terminal draws in; -1: not known
  bool hintShown_ = false;
  bool cursorShown_ = true;
  int cursorStyle_ = -1;
};

}  // namespace vk::host
