// The help line: a frameless window over the screen's last row that explains the highlighted
// menu item in one line.
#pragma once

#include <memory>
#include <string_view>

#include "toolkit/color_set.h"
#include "toolkit/screen.h"
#include "toolkit/window.h"

namespace vk::shell {

constexpr uint8_t kHelpLineColor = 0x30;
constexpr uint8_t kHelpLineMono = 0x70;

// The window over the last row (25, or 28 with the program's font), in the help line's colours
// on a copy of `colors`; not yet drawn. Its status() tells whether it can be.
std::unique_ptr<tk::Window> OpenHelpLine(tk::Screen& screen, const tk::ColorSet& colors);

// Writes the text at the line's first column, padded with blanks to its width, so that nothing
// of the text before stays.
void ShowHelpLine(tk::Window& helpLine, std::string_view text);

}  // namespace vk::shell
