// The characters the tree view's diagram and its margin are drawn with, in code page 437.
#pragma once

#include <cstdint>

namespace vk::run::tree_glyph {

inline constexpr uint8_t kBlank = ' ';
inline constexpr uint8_t kLineH = 0xC4;     // ─
inline constexpr uint8_t kLineV = 0xB3;     // │
inline constexpr uint8_t kTeeDown = 0xC2;   // ┬
inline constexpr uint8_t kTeeRight = 0xC3;  // ├
inline constexpr uint8_t kCornerUp = 0xC0;  // └
// The margin's arrows: the diagram goes on beyond the view on that side.
inline constexpr uint8_t kArrowUp = 0x1E;     // ▲
inline constexpr uint8_t kArrowDown = 0x1F;   // ▼
inline constexpr uint8_t kArrowLeft = 0x11;   // ◄
inline constexpr uint8_t kArrowRight = 0x10;  // ►

}  // namespace vk::run::tree_glyph
