// The program's colours: the default colour set and dialog colour set every window starts from,
// and the numbered colour schemes that tint a fresh copy of them — 0 grey for ordinary windows,
// 2 green for help, 3 red for errors and questions.
#pragma once

#include <cstdint>

#include "toolkit/color_set.h"

namespace vk::screen {

// The schemes the program uses; every other number leaves the defaults as they are.
constexpr uint8_t kSchemeGrey = 0;
constexpr uint8_t kSchemeHelp = 2;
constexpr uint8_t kSchemeError = 3;

// The defaults, colour value first in every pair.
const tk::ColorSet& DefaultColors();
const tk::DialogColorSet& DefaultDialogColors();

void CopyDefaultColors(tk::ColorSet& colors);
void CopyDefaultDialogColors(tk::DialogColorSet& colors);

// Change only the values the scheme names.
void ApplyColorScheme(tk::ColorSet& colors, uint8_t scheme);
void ApplyDialogColorScheme(tk::DialogColorSet& colors, uint8_t scheme);

// A copy of the defaults with the scheme applied.
tk::ColorSet SchemeColors(uint8_t scheme);
tk::DialogColorSet SchemeDialogColors(uint8_t scheme);

// The button-shadow pair stays equal to the window's background: the colour value of the window
// text pair with its foreground nibble cleared.
inline uint8_t BackgroundOf(uint8_t attr) {
  return static_cast<uint8_t>(attr & 0xF0);
}

}  // namespace vk::screen
