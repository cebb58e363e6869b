// The terminal character that looks most like a glyph of the PC's character generator. A
// terminal shows its own characters, not the PC's glyphs; where a loaded font draws a picture
// (the logo, the wait glyph), the terminal shows instead the character of a picture family —
// block elements, quadrants, sextants, Braille patterns — that is nearest to the glyph's dots.
//
// The comparison: every candidate splits the cell into a grid (1 × 2 halves, 8 × 1 eighths,
// 2 × 2 quadrants, 2 × 3 sextants, 2 × 4 Braille dots) and inks some of its parts. Both the
// glyph's 8 × height dots and the candidate are laid over the same cell, so the glyph's cell
// and the terminal's one (both about twice as high as wide) are matched by their proportions,
// not by their dots; the distance is the squared difference of the ink over the cell. A block
// inks its parts fully; a Braille dot is taken to ink half of its part, which puts a dot
// wherever the glyph inks more than a quarter of that part — a line one dot high in a glyph of
// 14 rows keeps its dots — and leaves solid areas to the blocks. Equal distances go to the
// family listed first, and in a family to the character listed first.
#pragma once

#include <bitset>
#include <cstdint>
#include <vector>

namespace vk::host {

enum class GlyphFamily : uint8_t {
  kHalfBlocks,    // █ ▀ ▄ ▌ ▐, the block characters of the code page itself
  kEighthBlocks,  // ▁ ▂ ▃ ▅ ▆ ▇ ▔ and ▉ ▊ ▋ ▍ ▎ ▏ ▕
  kQuadrants,     // ▖ ▗ ▘ ▙ ▚ ▛ ▜ ▝ ▞ ▟
  kSextants,      // U+1FB00..U+1FB3B, 2 × 3 parts (new in Unicode 13)
  kBraille,       // U+2801..U+28FF, 2 × 4 dots
};
constexpr int kGlyphFamilyCount = 5;

using GlyphFamilies = std::bitset<kGlyphFamilyCount>;

inline bool Has(const GlyphFamilies& families, GlyphFamily family) {
  return families.test(static_cast<std::size_t>(family));
}
inline GlyphFamilies& Add(GlyphFamilies& families, GlyphFamily family) {
  families.set(static_cast<std::size_t>(family));
  return families;
}
inline GlyphFamilies AllGlyphFamilies() {
  return GlyphFamilies().set();
}

// The characters of a family.
std::vector<char32_t> FamilyMembers(GlyphFamily family);

// The character of the families that looks most like a glyph of 8 dots × `height` rows (one
// byte a row, bit 7 the leftmost dot): a blank for a glyph without dots, never a blank for one
// with dots; 0 when no family is given.
char32_t LookAlike(const uint8_t* rows, int height, const GlyphFamilies& families);

}  // namespace vk::host
