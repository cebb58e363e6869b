// The layout of the screen font file VESKARO.DRV: a length-prefixed signature, then seven glyph
// blocks of 4,097 bytes. Fonts 3 (14 lines) and 4 (16 lines) have a fixed height; fonts 5..9
// carry a height byte in front of their block. A block holds character k at k × height.
//
// Header only and free of dependencies, so that the font builder (tools/fontc) writes exactly
// what the loader reads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace vk::screen::font_file {

constexpr std::size_t kFileSize = 28703;
constexpr uint8_t kSignatureLength = 18;
constexpr std::string_view kSignature = "LUMAVERTO FontFile";
constexpr std::size_t kBlockSize = 4097;  // room for 256 characters of up to 16 lines
constexpr int kCharacters = 256;
constexpr int kMaxHeight = 16;
constexpr int kFirstFont = 3;
constexpr int kLastFont = 9;

constexpr std::size_t kFont3Block = 19;
constexpr std::size_t kFont4Block = kFont3Block + kBlockSize;
constexpr std::size_t kFont5Height = kFont4Block + kBlockSize;
constexpr std::size_t kStoredFontStride = 1 + kBlockSize;  // height byte + block

constexpr bool ValidFont(int fontNo) {
  return fontNo >= kFirstFont && fontNo <= kLastFont;
}

// Fonts 3 and 4 have no height byte; their heights are fixed.
constexpr bool HasHeightByte(int fontNo) {
  return fontNo >= 5;
}
constexpr int FixedHeight(int fontNo) {
  return fontNo == 3 ? 14 : 16;
}

// Offset of the height byte of fonts 5..9.
constexpr std::size_t HeightOffset(int fontNo) {
  return kFont5Height + static_cast<std::size_t>(fontNo - 5) * kStoredFontStride;
}

// Offset of the glyph block of fonts 3..9.
constexpr std::size_t BlockOffset(int fontNo) {
  if (fontNo == 3) return kFont3Block;
  if (fontNo == 4) return kFont4Block;
  return HeightOffset(fontNo) + 1;
}

static_assert(BlockOffset(9) + kBlockSize == kFileSize);
static_assert(kSignature.size() == kSignatureLength);
static_assert(kCharacters * kMaxHeight <= kBlockSize);

}  // namespace vk::screen::font_file
