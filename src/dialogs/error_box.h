// The error box: a centred dialog with up to four lines and an Ok button that waits until the
// user acknowledges it. Every error message of the program goes through it, in scheme 3.
#pragma once

#include <cstdint>
#include <string_view>

#include "screen/window_kit.h"
#include "toolkit/commands.h"

namespace vk::dialogs {

constexpr tk::Command kErrorBoxOk = 201;

void ErrorBox(screen::WindowKit& kit, std::string_view line1, std::string_view line2,
              std::string_view line3, std::string_view line4, uint8_t scheme);

}  // namespace vk::dialogs
