// The glyph source of the screen font file: a text with one block per character, read into the
// seven fonts of VESKARO.DRV.
//
//   # a comment (between blocks)
//   font 5 height 14          starts font 5
//   font 3 height 14 from 5   starts font 3 as a copy of font 5; its blocks replace characters
//   char 0x41 A               a character, followed by `height` rows of 8 dots:
//   ..##....                  '#' set, '.' clear, the leftmost dot (bit 7) first
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "../../src/screen/font_file.h"

namespace vk::fontc {

struct Font {
  int height = 0;
  // Row r of character k is glyphs[k][r], bit 7 the leftmost dot.
  std::array<std::array<uint8_t, screen::font_file::kMaxHeight>, screen::font_file::kCharacters>
      glyphs{};
};

// Fonts 3..9 by number; every one present and complete after a successful parse.
using FontSet = std::array<Font, screen::font_file::kLastFont + 1>;

struct ParseResult {
  FontSet fonts;
  std::string error;  // empty on success
  int errorLine = 0;  // the line the error was found on
  bool ok() const { return error.empty(); }
};

ParseResult ParseGlyphSource(std::string_view text);

// The 28,703 bytes of the font file.
std::vector<uint8_t> BuildFontFile(const FontSet& fonts);

}  // namespace vk::fontc
