// The code page's standard glyphs at the two heights of the PC's character generator, 8 × 14
// (EGA, and VGA with 28 rows) and 8 × 16 (VGA): what a terminal's own code page characters look
// like. They are fonts 3 and 4 of the program's glyph source, compiled in at build time
// (`fontc --standard`), so that the host never reads the program's files.
#pragma once

#include <array>
#include <cstdint>

namespace vk::host {

// Glyph k at k × height, bit 7 of a row the leftmost dot.
extern const std::array<uint8_t, 256 * 14> kStandardGlyphs14;
extern const std::array<uint8_t, 256 * 16> kStandardGlyphs16;

// The standard glyph of a code at a height, or nullptr for a height without one.
inline const uint8_t* StandardGlyph(uint8_t ch, int height) {
  if (height == 14) return &kStandardGlyphs14[static_cast<std::size_t>(ch) * 14];
  if (height == 16) return &kStandardGlyphs16[static_cast<std::size_t>(ch) * 16];
  return nullptr;
}

}  // namespace vk::host
