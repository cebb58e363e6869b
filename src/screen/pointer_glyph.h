// The mouse's text pointer: one character in its own attribute that replaces the cell under the
// pointer completely.
#pragma once

#include <cstdint>

#include "toolkit/screen.h"

namespace vk::screen {

constexpr uint8_t kPointerAttrColor = 0x4F;  // bright white on red
constexpr uint8_t kPointerAttrMono = 0x07;

// Installs `ch` as the text pointer, in 0x4F on colour screens and 0x07 on monochrome ones.
// Nothing happens without a mouse driver.
void InstallTextPointer(tk::Screen& screen, uint8_t ch);

}  // namespace vk::screen
