// What the terminal shows for each character code. Normally the code page's character; while a
// font is loaded whose glyph for a code differs from the code page's standard glyph (the logo's
// pieces, the wait glyph 0x9D of the program's own font), the look-alike of that glyph
// (host/terminal/glyph_matcher.h) instead, so that the picture the font draws comes through. The
// look-alikes are found once per font load, not per frame.
//
// The standard glyphs are those of host/terminal/standard_glyphs.h, at 14 and 16 rows; a font of
// another height changes nothing. Neither does a font whose letters and digits mostly differ
// from the standard ones: that is another typeface, whose text the code page's characters show
// better than any picture.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>

#include "host/terminal/glyph_matcher.h"
#include "pc/video.h"

namespace vk::host {

// For every code the look-alike that replaces its code page character under the video's
// current font, or 0 where the code page character stays.
std::array<char32_t, 256> LookAlikes(const pc::Video& video, const GlyphFamilies& families);

class CellGlyphs {
 public:
  // `families`: the characters the terminal can show; none keeps the code page everywhere.
  explicit CellGlyphs(const GlyphFamilies& families);

  // Follows the video's character generator; returns the codes whose character changed.
  std::bitset<256> Follow(const pc::Video& video);

  char32_t operator[](uint8_t ch) const { return glyphs_[ch]; }

 private:
  GlyphFamilies families_;
  bool followed_ = false;
  uint64_t fontGeneration_ = 0;
  std::array<char32_t, 256> glyphs_{};
};

}  // namespace vk::host
