// Frame character sets, in the order top-left, bottom-left, top-right, bottom-right, top,
// bottom, left, right.
#pragma once

#include <cstdint>

namespace vk::tk {

struct FrameChars {
  uint8_t topLeft, bottomLeft, topRight, bottomRight, top, bottom, left, right;
  friend bool operator==(const FrameChars&, const FrameChars&) = default;
};

// ╔ ╚ ╗ ╝ ═ ═ ║ ║ — the program's plain windows and pull-down menus.
constexpr FrameChars kDoubleFrame{0xC9, 0xC8, 0xBB, 0xBC, 0xCD, 0xCD, 0xBA, 0xBA};
// ┌ └ ┐ ┘ ─ ─ │ │ — the toolkit's standard frame, used by dialogs.
constexpr FrameChars kSingleFrame{0xDA, 0xC0, 0xBF, 0xD9, 0xC4, 0xC4, 0xB3, 0xB3};
// Eight 0xFF characters: a frame that takes room and colour but shows no lines.
constexpr FrameChars kInvisibleFrame{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

}  // namespace vk::tk
