#include "host/terminal_style.h"

#include <array>
#include <cstddef>

namespace vk::host {
namespace {

constexpr std::array<int, 8> kDosToAnsi = {0, 4, 2, 6, 1, 5, 3, 7};

constexpr std::array<uint32_t, 16> kVgaPalette = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

// Perceived brightness of a palette colour, to decide which of two colours is the lighter.
int Luma(int dosColor) {
  uint32_t rgb = kVgaPalette[static_cast<size_t>(dosColor & 15)];
  return static_cast<int>(((rgb >> 16) & 0xFF) * 3 + ((rgb >> 8) & 0xFF) * 6 + (rgb & 0xFF));
}

// The monochrome adapter: background 7 with foreground 0 is reverse video, foreground and
// background 0 is invisible, foreground 1 is underlined; the intensity bit makes it bright.
CellStyle MonochromeStyle(uint8_t attr, bool blink) {
  CellStyle style;
  int fg = attr & 0x07;
  int bg = (attr >> 4) & 0x07;
  if (bg == 7 && fg == 0) {
    style.reverse = true;
  } else if (bg == 0 && fg == 0) {
    style.hidden = true;
  } else if (bg == 0 && fg == 1) {
    style.underline = true;
  }
  style.bold = (attr & 0x08) != 0;
  style.blink = blink && (attr & 0x80) != 0;
  return style;
}

}  // namespace

int AnsiColor(int dosColor) {
  return kDosToAnsi[static_cast<size_t>(dosColor & 7)] + ((dosColor & 8) != 0 ? 8 : 0);
}

uint32_t VgaRgb(int dosColor) {
  return kVgaPalette[static_cast<size_t>(dosColor & 15)];
}

CellStyle StyleOf(uint8_t attr, bool monochrome, bool blink, ColorDepth depth) {
  if (monochrome) return MonochromeStyle(attr, blink);

  int fg = attr & 0x0F;
  int bg = (attr >> 4) & (blink ? 0x07 : 0x0F);
  CellStyle style;
  style.blink = blink && (attr & 0x80) != 0;
  switch (depth) {
    case ColorDepth::kTrueColor:
      style.rgb = true;
      style.fgRgb = VgaRgb(fg);
      style.bgRgb = VgaRgb(bg);
      break;
    case ColorDepth::k16:
      style.fg = AnsiColor(fg);
      style.bg = AnsiColor(bg);
      break;
    case ColorDepth::k8:
      style.fg = AnsiColor(fg & 7);
      style.bg = AnsiColor(bg & 7);
      style.bold = (fg & 8) != 0;
      break;
    case ColorDepth::kNone:
      // A colour screen on a terminal without colours: light on dark stays normal, dark on
      // light becomes reverse video, and a bright foreground is bold.
      style.reverse = Luma(bg) > Luma(fg);
      style.bold = (fg & 8) != 0;
      style.hidden = fg == bg;
      break;
  }
  return style;
}

}  // namespace vk::host
