#include "host/terminal/terminal_style.h"

#include <gtest/gtest.h>

#include "host/terminal/terminal_console.h"

namespace vk::host {
namespace {

// DOS has blue in bit 0 and red in bit 2, ANSI the other way round, so those bits swap while green
// and the bright bit stay: 3 becomes 6 and 9 becomes 12.
TEST(TerminalStyle, DosColoursMapToTheAnsiOrder) {
  // DOS: black blue green cyan red magenta brown grey, then the bright ones.
  const int expected[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  for (int dos = 0; dos < 16; ++dos) EXPECT_EQ(AnsiColor(dos), expected[dos]) << dos;
  // The plain pattern would give 0xAAAA00 for colour 6; the VGA palette halves the green.
  EXPECT_EQ(VgaRgb(6), 0xAA5500u) << "brown, not dark yellow";
  EXPECT_EQ(VgaRgb(9), 0x5555FFu);
}

TEST(TerminalStyle, On256ColoursTheFixedEntriesNearestToTheVgaPalette) {
  // Never one of the first sixteen entries, which the terminal's theme sets.
  struct Case {
    int dos;
    int entry;
    uint32_t rgb;
  };
  // A cube entry is 16 + 36r + 6g + b with levels 00, 5F, 87, AF, D7 and FF. Brown AA5500 is
  // nearest to levels 3, 1 and 0, which makes 16 + 108 + 6 = 130. Grey AAAAAA is 2 away from the
  // ramp's A8 but 5 from the cube's AF, so it takes 248.
  const Case cases[] = {
      {0, 16, 0x000000},   {1, 19, 0x0000AF},   {2, 34, 0x00AF00},   {3, 37, 0x00AFAF},
      {4, 124, 0xAF0000},  {5, 127, 0xAF00AF},  {6, 130, 0xAF5F00},  {7, 248, 0xA8A8A8},
      {8, 240, 0x585858},  {9, 63, 0x5F5FFF},   {10, 83, 0x5FFF5F},  {11, 87, 0x5FFFFF},
      {12, 203, 0xFF5F5F}, {13, 207, 0xFF5FFF}, {14, 227, 0xFFFF5F}, {15, 231, 0xFFFFFF},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Xterm256Color(c.dos), c.entry) << c.dos;
    EXPECT_EQ(Xterm256Rgb(c.entry), c.rgb) << c.dos;
  }
  // Brown stays brown, and grey and dark grey come from the ramp, closer than the cube's.
  CellStyle dialog = StyleOf(0x7E, false, false, ColorDepth::k256);
  // Attribute 0x7E is yellow (14) on grey (7), which the table above puts at 227 and 248.
  EXPECT_EQ(dialog.fg, 227);
  EXPECT_EQ(dialog.bg, 248);
  CellStyle bright = StyleOf(0xF0, false, false, ColorDepth::k256);
  EXPECT_EQ(bright.bg, 231) << "a bright background with blinking off";
  EXPECT_FALSE(bright.bold);
}

TEST(TerminalStyle, ColourAttributes) {
  struct Case {
    uint8_t attr;
    // Whether bit 7 means blinking. If not, it makes the background bright: 0x9F is blinking white
    // on blue with it and steady white on bright blue without.
    bool blink;
    ColorDepth depth;
    CellStyle expected;
  };
  auto ansi = [](int fg, int bg, bool bold = false, bool blink = false) {
    CellStyle s;
    s.fg = fg;
    s.bg = bg;
    s.bold = bold;
    s.blink = blink;
    return s;
  };
  // 0x1E is foreground 14 on background 1, in ANSI order 11 on 4. With eight colours 11 does not
  // exist, so it becomes 3 with bold. A bright background has no such substitute, and 15 falls to
  // 7.
  const Case cases[] = {
      {0x1E, true, ColorDepth::k16, ansi(11, 4)},               // yellow on blue
      {0x4F, true, ColorDepth::k16, ansi(15, 1)},               // the pointer: white on red
      {0x9F, true, ColorDepth::k16, ansi(15, 4, false, true)},  // blinking
      {0x9F, false, ColorDepth::k16, ansi(15, 12)},             // bright blue background
      {0x1E, true, ColorDepth::k8, ansi(3, 4, true)},           // bold stands in for bright
      {0xF0, false, ColorDepth::k8, ansi(0, 7)},                // no bright backgrounds there
  };
  for (const Case& c : cases)
    EXPECT_EQ(StyleOf(c.attr, false, c.blink, c.depth), c.expected) << std::hex << int{c.attr};

  // Foreground 14 and background 3 come straight from the VGA palette here, not from the nearest
  // entry.
  CellStyle rgb = StyleOf(0x3E, false, true, ColorDepth::kTrueColor);
  EXPECT_TRUE(rgb.rgb);
  EXPECT_EQ(rgb.fgRgb, 0xFFFF55u);
  EXPECT_EQ(rgb.bgRgb, 0x00AAAAu);

  // Without colours, grey behind black text turns into reverse video, while white on blue stays as
  // it is.
  CellStyle none = StyleOf(0x70, false, true, ColorDepth::kNone);
  EXPECT_TRUE(none.reverse) << "dark on light without colours";
  EXPECT_FALSE(StyleOf(0x1F, false, true, ColorDepth::kNone).reverse);
}

TEST(TerminalStyle, MonochromeAttributes) {
  struct Case {
    uint8_t attr;
    bool bold, underline, reverse, hidden, blink;
  };
  // The low three bits choose the look, 1 meaning underlined, while bit 3 adds bold and bit 7
  // blinking: 0x09 is underlined and bold. 0x70 and 0x00 stand for reverse and invisible.
  const Case cases[] = {
      {0x07, false, false, false, false, false},  // normal
      {0x0F, true, false, false, false, false},   // bright
      {0x01, false, true, false, false, false},   // underlined
      {0x09, true, true, false, false, false},    // bright underlined
      {0x70, false, false, true, false, false},   // reverse
      {0x00, false, false, false, true, false},   // invisible
      {0x87, false, false, false, false, true},   // blinking
  };
  for (const Case& c : cases) {
    CellStyle s = StyleOf(c.attr, true, true, ColorDepth::k16);
    EXPECT_EQ(s.bold, c.bold) << std::hex << int{c.attr};
    EXPECT_EQ(s.underline, c.underline) << std::hex << int{c.attr};
    EXPECT_EQ(s.reverse, c.reverse) << std::hex << int{c.attr};
    EXPECT_EQ(s.hidden, c.hidden) << std::hex << int{c.attr};
    EXPECT_EQ(s.blink, c.blink) << std::hex << int{c.attr};
    EXPECT_EQ(s.fg, -1) << "the terminal's own colours";
  }
}

TEST(TerminalConsole, TheTerminalChoosesTheAdapterAndColours) {
  // From 28 rows on the choice is VGA, and 27 is still EGA. Without colours it is MDA however many
  // rows there are, and an adapter asked for by name beats both rules.
  EXPECT_EQ(ChooseAdapter(std::nullopt, 28, 256), pc::Adapter::kVga);
  EXPECT_EQ(ChooseAdapter(std::nullopt, 50, 8), pc::Adapter::kVga);
  EXPECT_EQ(ChooseAdapter(std::nullopt, 27, 256), pc::Adapter::kEga);
  EXPECT_EQ(ChooseAdapter(std::nullopt, 25, 16), pc::Adapter::kEga);
  EXPECT_EQ(ChooseAdapter(std::nullopt, 40, 0), pc::Adapter::kMda);
  EXPECT_EQ(ChooseAdapter(pc::Adapter::kCga, 40, 256), pc::Adapter::kCga);

  // The text can raise the depth to true colour whatever the count says, but only for these two
  // values; "yes" changes nothing.
  EXPECT_EQ(ChooseDepth(256, "truecolor"), ColorDepth::kTrueColor);
  EXPECT_EQ(ChooseDepth(8, "24bit"), ColorDepth::kTrueColor);
  EXPECT_EQ(ChooseDepth(256, nullptr), ColorDepth::k256);
  EXPECT_EQ(ChooseDepth(256, "yes"), ColorDepth::k256);
  EXPECT_EQ(ChooseDepth(88, nullptr), ColorDepth::k16) << "88 colours have another cube";
  EXPECT_EQ(ChooseDepth(16, nullptr), ColorDepth::k16);
  EXPECT_EQ(ChooseDepth(8, nullptr), ColorDepth::k8);
  EXPECT_EQ(ChooseDepth(-1, nullptr), ColorDepth::kNone);
  // A real xterm described as plain "xterm" has 256 colours all the same.
  EXPECT_EQ(ChooseDepth(8, nullptr, true), ColorDepth::k256);
  EXPECT_EQ(ChooseDepth(8, "truecolor", true), ColorDepth::kTrueColor);
  EXPECT_EQ(ChooseDepth(-1, nullptr, true), ColorDepth::kNone) << "xterm -cm: no colours";
}

// Widths as wcwidth gives them under a locale of an older Unicode, where the sextants are not
// yet characters, and of one that draws Braille two columns wide.
int OneColumn(char32_t) {
  return 1;
}
int NoSextants(char32_t c) {
  // wcwidth answers -1 for a character the locale does not know as printable.
  return c >= 0x1FB00 && c <= 0x1FB3B ? -1 : 1;
}
int WideBraille(char32_t c) {
  return c >= 0x2800 && c <= 0x28FF ? 2 : 1;
}

TEST(TerminalConsole, ThePictureCharactersTheTerminalCanShow) {
  using F = GlyphFamily;
  auto families = [](std::initializer_list<F> list) {
    GlyphFamilies set;
    for (F f : list) Add(set, f);
    return set;
  };
  // Expected for two different reasons: a real xterm is denied the sextants even where their width
  // is 1, and elsewhere a width of -1 rules them out.
  const GlyphFamilies noSextants =
      families({F::kHalfBlocks, F::kEighthBlocks, F::kQuadrants, F::kBraille});
  struct Case {
    const char* name;
    bool utf8;
    const char* term;
    bool xterm;
    // Stands in for wcwidth, so a case can play another locale without having it installed.
    int (*width)(char32_t);
    GlyphFamilies expected;
  };
  const Case cases[] = {
      {"a UTF-8 terminal", true, "xterm-256color", false, OneColumn, AllGlyphFamilies()},
      {"no UTF-8 locale: the code page only", false, "xterm-256color", false, OneColumn, {}},
      {"the Linux console: its font's blocks", true, "linux", false, OneColumn,
       families({F::kHalfBlocks})},
      {"an xterm shows no sextants", true, "xterm", true, OneColumn, noSextants},
      {"sextants unknown to the locale", true, "tmux-256color", false, NoSextants, noSextants},
      {"Braille two columns wide", true, "tmux-256color", false, WideBraille,
       families({F::kHalfBlocks, F::kEighthBlocks, F::kQuadrants, F::kSextants})},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ChooseGlyphFamilies(c.utf8, c.term, c.xterm, c.width), c.expected) << c.name;
}

}  // namespace
}  // namespace vk::host
