// How a DOS text attribute looks on a terminal: the sixteen ANSI colours in the terminal's own
// numbering (the DOS and ANSI orders differ: DOS blue 1 is ANSI 4, cyan 3 is 6, red 4 is 1,
// brown 6 is 3) where the terminal has only sixteen, the exact VGA palette on true-colour
// terminals, and on 256-colour terminals the entries of the fixed colour cube and grey ramp
// nearest to it — the first sixteen entries follow the user's theme (xterm's light grey is
// #E5E5E5, which takes the contrast from yellow and white on the grey dialogs), the others are
// the same everywhere. Bold stands in for bright colours where the terminal has only eight; the
// monochrome adapter has normal, bright, underlined, reverse and invisible characters.
#pragma once

#include <cstdint>

namespace vk::host {

enum class ColorDepth : uint8_t { kNone, k8, k16, k256, kTrueColor };

struct CellStyle {
  // Terminal colour numbers (0..15, or 16..255 on a 256-colour terminal), or -1 for the
  // terminal's default colour.
  int fg = -1;
  int bg = -1;
  // 0xRRGGBB, used instead of fg/bg on true-colour terminals.
  uint32_t fgRgb = 0;
  uint32_t bgRgb = 0;
  bool rgb = false;
  bool bold = false;
  bool underline = false;
  bool reverse = false;
  bool blink = false;
  bool hidden = false;  // the character is not shown (drawn as a blank)
  friend bool operator==(const CellStyle&, const CellStyle&) = default;
};

// The ANSI colour number of a DOS colour 0..15.
int AnsiColor(int dosColor);

// The VGA palette's colour of a DOS colour 0..15.
uint32_t VgaRgb(int dosColor);

// The colour of entry 16..255 of the 256-colour palette (the 6×6×6 cube, then the grey ramp).
uint32_t Xterm256Rgb(int index);

// The entry 16..255 of the 256-colour palette nearest to the VGA colour of a DOS colour 0..15.
int Xterm256Color(int dosColor);

// The style of an attribute. `monochrome`: the adapter is in its monochrome mode. `blink`: the
// blink switch is on (attribute bit 7 blinks; off, it selects a bright background).
CellStyle StyleOf(uint8_t attr, bool monochrome, bool blink, ColorDepth depth);

}  // namespace vk::host
