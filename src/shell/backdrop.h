// The desktop backdrop behind every menu and window — a shaded pattern whose colours change on
// Sundays — and the exit screen that wipes it away, gives the video mode back as it was found
// and leaves the exit text in the shell.
#pragma once

#include <cstdint>
#include <string_view>

#include "screen/font_loader.h"
#include "toolkit/screen.h"

namespace vk::shell {

struct Backdrop {
  uint16_t savedMode = 0;                            // the text mode found at start-up
  uint8_t fillChar = 0;                              // the character that fills the backdrop
  uint8_t fillAttr = 0;                              // its attribute
  uint8_t savedTextAttr = 0;                         // the text attribute found at start-up
  uint8_t left = 0, top = 0, right = 0, bottom = 0;  // 1-based screen columns and rows
};

constexpr int kBackdropRowDelayMs = 5;  // the fill and the wipe pause this long per row

constexpr uint8_t kBackdropFillColor = 0xB1;    // medium shade
constexpr uint8_t kBackdropFillMono = 0xB0;     // light shade
constexpr uint8_t kBackdropSundayAttr = 0x6E;   // yellow on brown
constexpr uint8_t kBackdropWeekdayAttr = 0x5F;  // bright white on magenta
constexpr uint8_t kBackdropMonoAttr = 0x70;     // black on light grey
constexpr uint8_t kExitTextColorAttr = 0x0E;    // yellow on black

// The fill by screen kind and weekday.
void ChooseBackdropStyle(tk::Screen& screen, uint8_t& fillChar, uint8_t& fillAttr);

// On: blinking off, so that attribute bit 7 selects a bright background. Off: blinking again.
void SetBrightBackgrounds(tk::Screen& screen, bool on);

// Chooses the style, records the text attribute and the video mode found, clears the screen
// in attribute 7 and switches bright backgrounds on.
void BackdropInit(tk::Screen& screen, int left, int top, int right, int bottom, Backdrop& backdrop);

// Fills the rectangle from the top down, one row every 5 ms, then installs and shows the mouse
// pointer with the font's pointer character.
void BackdropDraw(tk::Screen& screen, const screen::ScreenFont& font, const Backdrop& backdrop);

// The exit screen: wipes the screen from the bottom up, one row every 5 ms, sets the video mode
// found at start-up again (which brings back the BIOS font), writes the text (up to 255
// characters; empty: none) at the top left, restores the text attribute and discards the keys
// typed ahead.
void BackdropDone(tk::Screen& screen, std::string_view text, const Backdrop& backdrop);

}  // namespace vk::shell
