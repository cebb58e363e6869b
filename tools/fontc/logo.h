// The logo of the graphic information window, cut into glyphs: a picture of 128 × 56 dots is
// 16 × 4 character cells of 8 × 14 dots. Each cell with dots becomes a glyph of the logo font;
// equal cells share one code, and an empty cell is a blank. The logo font is font 5 with those
// codes replaced.
//
// The picture source: lines of 128 '#' (set) or '.' (clear), 56 of them; lines starting with
// "# " and empty lines are comments.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "glyph_source.h"

namespace vk::fontc {

constexpr int kLogoColumns = 16;
constexpr int kLogoRows = 4;
constexpr int kLogoCellHeight = 14;
constexpr int kLogoDotsWide = kLogoColumns * 8;
constexpr int kLogoDotsHigh = kLogoRows * kLogoCellHeight;

// Codes the logo may use: 0x7B..0xE1, except those the window shows around it — the backdrop's
// ▒, the box's single-line frame, its button shadows ▄ ▀, the double frames and blocks of the
// program's other windows, the wait glyph, and the umlauts and ß of German text.
std::vector<uint8_t> LogoCodes();

struct LogoFont {
  std::array<uint8_t, 256 * kLogoCellHeight> glyphs{};  // glyph k at k × 14
  std::array<std::string, kLogoRows> rows;              // 16 codes each, blanks for empty cells
  std::string error;                                    // empty on success
  bool ok() const { return error.empty(); }
};

// `font5` must be 14 dots high.
LogoFont BuildLogoFont(const Font& font5, std::string_view picture);

// A C++ source defining the table and the rows for the program (see src/shell/logo_font.h).
std::string LogoFontSource(const LogoFont& logo);

}  // namespace vk::fontc
