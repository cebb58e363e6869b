// What the terminal shows for each code under the fonts the program loads: the look-alikes of
// the glyphs a font changes, the code page's characters everywhere else.
#include "host/terminal/cell_glyphs.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "codepage/cp437.h"
#include "host/built_fonts.h"
#include "host/terminal/standard_glyphs.h"
#include "shell/logo_font.h"

namespace vk::host {
namespace {

constexpr uint8_t kWaitGlyph = 0x9D;

std::set<int> ChangedCodes(const std::array<char32_t, 256>& lookAlikes) {
  std::set<int> codes;
  for (int ch = 0; ch < 256; ++ch)
    if (lookAlikes[static_cast<size_t>(ch)] != 0) codes.insert(ch);
  return codes;
}

TEST(CellGlyphs, TheStandardGlyphsAreFontsThreeAndFour) {
  const std::string file = test::BuiltFontFile();
  for (int ch = 0; ch < 256; ++ch) {
    for (int r = 0; r < 14; ++r)
      ASSERT_EQ(StandardGlyph(static_cast<uint8_t>(ch), 14)[r], test::GlyphRow(file, 3, 14, ch, r))
          << ch << " row " << r;
    for (int r = 0; r < 16; ++r)
      ASSERT_EQ(StandardGlyph(static_cast<uint8_t>(ch), 16)[r], test::GlyphRow(file, 4, 16, ch, r))
          << ch << " row " << r;
  }
  EXPECT_EQ(StandardGlyph('A', 8), nullptr);
}

TEST(CellGlyphs, OnlyTheGlyphsAFontChangesGetLookAlikes) {
  struct Case {
    int fontNo;
    const char* name;
    std::set<int> changed;
  };
  const Case cases[] = {
      {3, "the standard glyphs of 14 rows", {}},
      {4, "the standard glyphs of 16 rows", {}},
      {5, "the program's font: its hourglass", {kWaitGlyph}},
      {6, "the program's font of 16 rows: its hourglass", {kWaitGlyph}},
      {7, "8 rows: no standard glyphs to compare with", {}},
      {8, "bold, another typeface", {}},
      {9, "bold of 16 rows, another typeface", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pc::Video video(pc::Adapter::kVga);
    LoadBuiltFont(video, c.fontNo);
    const std::array<char32_t, 256> lookAlikes = LookAlikes(video, AllGlyphFamilies());
    EXPECT_EQ(ChangedCodes(lookAlikes), c.changed);
    if (c.changed.count(kWaitGlyph) != 0) {
      EXPECT_EQ(lookAlikes[kWaitGlyph], U'⣿');
    }
  }
}

TEST(CellGlyphs, EveryPieceOfTheLogoGetsAPicture) {
  pc::Video video(pc::Adapter::kVga);
  ASSERT_TRUE(video.LoadUserFont(0, shell::kLogoFontHeight, 256, 0, true, shell::kLogoFont.data()));
  std::set<int> pieces = {kWaitGlyph};
  for (std::string_view row : shell::kLogoRows)
    for (char ch : row)
      if (ch != ' ') pieces.insert(static_cast<uint8_t>(ch));
  const std::array<char32_t, 256> lookAlikes = LookAlikes(video, AllGlyphFamilies());
  EXPECT_EQ(ChangedCodes(lookAlikes), pieces);
  for (int code : pieces) {
    const char32_t shown = lookAlikes[static_cast<size_t>(code)];
    EXPECT_NE(shown, U' ') << code;
    EXPECT_TRUE((shown >= 0x2580 && shown <= 0x259F) || (shown >= 0x2801 && shown <= 0x28FF) ||
                (shown >= 0x1FB00 && shown <= 0x1FB3B))
        << code;
  }

  // Without picture characters, or once a mode set brought the BIOS font back, nothing.
  EXPECT_TRUE(ChangedCodes(LookAlikes(video, GlyphFamilies())).empty());
  video.SetMode(pc::Video::kModeColor80);
  EXPECT_TRUE(ChangedCodes(LookAlikes(video, AllGlyphFamilies())).empty());
}

TEST(CellGlyphs, FollowsTheFontOncePerLoad) {
  pc::Video video(pc::Adapter::kVga);
  CellGlyphs glyphs(AllGlyphFamilies());
  EXPECT_TRUE(glyphs.Follow(video).none()) << "the BIOS font shows the code page";
  EXPECT_EQ(glyphs[kWaitGlyph], U'¥');
  EXPECT_EQ(glyphs['A'], U'A');

  LoadBuiltFont(video, 5);
  std::bitset<256> changed = glyphs.Follow(video);
  EXPECT_EQ(changed.count(), 1u);
  EXPECT_TRUE(changed.test(kWaitGlyph));
  EXPECT_EQ(glyphs[kWaitGlyph], U'⣿');
  EXPECT_TRUE(glyphs.Follow(video).none()) << "no new load, nothing to do";

  // Loading the same font again changes no character.
  LoadBuiltFont(video, 5);
  EXPECT_TRUE(glyphs.Follow(video).none());

  video.SetMode(pc::Video::kModeColor80);
  changed = glyphs.Follow(video);
  EXPECT_EQ(changed.count(), 1u);
  EXPECT_EQ(glyphs[kWaitGlyph], U'¥');
}

}  // namespace
}  // namespace vk::host
