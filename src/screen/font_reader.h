// Reading one font out of the screen font file VESKARO.DRV.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "pc/pc.h"
#include "screen/font_file.h"

namespace vk::screen {

// A glyph block: character k at k × height, one byte per scan line, bit 7 the leftmost dot.
using FontGlyphs = std::array<uint8_t, font_file::kBlockSize>;

// Reads font fontNo (3..9) from the font file at the DOS path. False when the file cannot be
// opened, does not begin with the length-prefixed signature, or the font number is none of
// 3..9, and when the PC cannot spare the work buffer for the file. A file shorter than the
// layout is used as far as it goes, the missing bytes counting as zero (so a height read as 0
// is possible); bytes after the layout are ignored. The pending DOS error is cleared.
bool ReadFontFile(pc::Pc& pc, int fontNo, std::string_view path, uint8_t& height,
                  FontGlyphs& glyphs);

}  // namespace vk::screen
