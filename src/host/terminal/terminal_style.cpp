#include "host/terminal/terminal_style.h"

#include <array>
#include <cstddef>

namespace vk::host {
namespace {

constexpr std::array<int, 8> kDosToAnsi = {0, 4, 2, 6, 1, 5, 3, 7};

constexpr std::array<uint32_t, 16> kVgaPalette = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

// The levels of the 256-colour palette's cube, and its grey ramp 8, 18, … 238.
constexpr std::array<int, 6> kCubeLevels = {0x00, 0x5F, 0x87, 0xAF, 0xD7, 0xFF};

constexpr uint32_t Rgb(int r, int g, int b) {
  return static_cast<uint32_t>(r) << 16 | static_cast<uint32_t>(g) << 8 | static_cast<uint32_t>(b);
}

constexpr uint32_t PaletteEntry(int index) {
  if (index >= 232) {
    const int grey = 8 + 10 * (index - 232);
    return Rgb(grey, grey, grey);
  }
  const int cube = index - 16;
  return Rgb(kCubeLevels[static_cast<size_t>(cube / 36)],
             kCubeLevels[static_cast<size_t>(cube / 6 % 6)],
             kCubeLevels[static_cast<size_t>(cube % 6)]);
}

constexpr int Distance(uint32_t a, uint32_t b) {
  int sum = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
    sum += d * d;
  }
  return sum;
}

constexpr std::array<int, 16> NearestEntries() {
  std::array<int, 16> nearest{};
  for (size_t dos = 0; dos < 16; ++dos) {
    int best = 16;
    for (int index = 17; index < 256; ++index) {
      if (Distance(PaletteEntry(index), kVgaPalette[dos]) <
          Distance(PaletteEntry(best), kVgaPalette[dos]))
        best = index;
    }
    nearest[dos] = best;
  }
  return nearest;
}

constexpr std::array<int, 16> kNearest256 = NearestEntries();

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

uint32_t Xterm256Rgb(int index) {
  return PaletteEntry(index < 16 ? 16 : index > 255 ? 255 : index);
}

int Xterm256Color(int dosColor) {
  return kNearest256[static_cast<size_t>(dosColor & 15)];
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
    case ColorDepth::k256:
      style.fg = Xterm256Color(fg);
      style.bg = Xterm256Color(bg);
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
