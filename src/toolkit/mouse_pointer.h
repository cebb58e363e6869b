// The text mouse pointer a command map shows: one character for pointing, one while a window
// is being moved and one while it is being resized, all in one attribute.
#pragma once

#include <cstdint>

namespace vk::tk {

struct PointerStyle {
  bool set = false;         // false: the map leaves the driver's pointer as it is
  uint8_t normal = 0x04;    // ♦
  uint8_t moving = 0x12;    // ↕
  uint8_t resizing = 0xF1;  // ±
  uint8_t attr = 0x4F;
};

}  // namespace vk::tk
