// The logo font of the graphic information window: the program's font 5 in which the codes the
// logo needs hold its picture pieces, and the logo's four rows of 16 cells. The build makes
// both from the font's glyph source and the logo picture in data/logo/.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace vk::shell {

constexpr int kLogoFontHeight = 14;
constexpr std::size_t kLogoFontBytes = 256 * kLogoFontHeight;
constexpr std::size_t kLogoRowCount = 4;
constexpr std::size_t kLogoWidth = 16;

// Glyph k at k × 14.
extern const std::array<uint8_t, kLogoFontBytes> kLogoFont;
// Codes of the logo's pieces, blanks where the picture is empty.
extern const std::array<std::string_view, kLogoRowCount> kLogoRows;

}  // namespace vk::shell
