// A framed notice that disappears by itself after a while or, if allowed, at a key or mouse
// button; the key or click that ends it does not reach the next window.
#pragma once

#include <cstdint>
#include <string_view>

#include "screen/window_kit.h"

namespace vk::dialogs {

// The steps in which the notice waits.
constexpr int kNoticeStepMs = 10;

void TimedNotice(screen::WindowKit& kit, std::string_view line1, std::string_view line2,
                 std::string_view line3, std::string_view line4, uint16_t durationMs,
                 bool interruptible, uint8_t scheme);

}  // namespace vk::dialogs
