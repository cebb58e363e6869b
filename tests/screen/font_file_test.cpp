/*
 * Checks the font file that the build produced, then the fontc program that makes such files from
 * a text source. The first half reads glyph rows out of the built file and compares fonts with
 * each other. The second half generates a small synthetic source, damages it in one place per
 * case, runs fontc on it through the shell and looks at the exit status and the output file.
 */
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "screen/font_file.h"
#include "screen/font_test_files.h"
#include "support/temp_dir.h"

namespace vk::screen {
namespace {

namespace ff = font_file;
using test::BuiltFontFile;
using test::GlyphRow;

// Some fonts store their height in the file and the others have a fixed one. The cast keeps a
// large height byte from turning negative where char is signed.
int HeightOf(const std::string& file, int fontNo) {
  return ff::HasHeightByte(fontNo) ? static_cast<uint8_t>(file[ff::HeightOffset(fontNo)])
                                   : ff::FixedHeight(fontNo);
}

bool Blank(const std::string& file, int fontNo, int ch) {
  int height = HeightOf(file, fontNo);
  for (int row = 0; row < height; ++row)
    if (GlyphRow(file, fontNo, height, ch, row) != 0) return false;
  return true;
}

// Uses font A's height for both fonts, so it is meant for pairs of equal height, such as 5 and 3
// (14 rows) or 6 and 4 (16 rows).
bool SameGlyph(const std::string& file, int fontA, int fontB, int ch) {
  int height = HeightOf(file, fontA);
  for (int row = 0; row < height; ++row)
    if (GlyphRow(file, fontA, height, ch, row) != GlyphRow(file, fontB, height, ch, row))
      return false;
  return true;
}

TEST(FontFile, HasTheLayoutSignatureAndHeights) {
  std::string file = BuiltFontFile();
  // 19 signature bytes, two blocks of 4,097 bytes for fonts 3 and 4, then five of 4,098 with a
  // height byte in front: 19 + 8,194 + 20,490 = 28,703. The first height byte is therefore at 19 +
  // 8,194 = 8,213, and the next ones follow 4,098 bytes apart.
  ASSERT_EQ(file.size(), 28703u);
  EXPECT_EQ(file[0], 18);
  EXPECT_EQ(file.substr(1, 18), "LUMAVERTO FontFile");
  EXPECT_EQ(static_cast<uint8_t>(file[8213]), 14);  // font 5: the 28-row font on VGA
  EXPECT_EQ(static_cast<uint8_t>(file[12311]), 16);
  EXPECT_EQ(static_cast<uint8_t>(file[16409]), 8);
  EXPECT_EQ(static_cast<uint8_t>(file[20507]), 14);
  EXPECT_EQ(static_cast<uint8_t>(file[24605]), 16);
}

TEST(FontFile, EveryFontIsACompleteCharacterSet) {
  std::string file = BuiltFontFile();
  ASSERT_EQ(file.size(), ff::kFileSize);
  for (int fontNo = ff::kFirstFont; fontNo <= ff::kLastFont; ++fontNo) {
    for (int ch = 0; ch < 256; ++ch) {
      bool blankInCodePage = ch == 0x00 || ch == 0x20 || ch == 0xFF;
      EXPECT_EQ(Blank(file, fontNo, ch), blankInCodePage)
          << "font " << fontNo << " character 0x" << std::hex << ch;
    }
  }
}

TEST(FontFile, FontsFiveToNineShowTheWaitGlyphAt9D) {
  std::string file = BuiltFontFile();
  ASSERT_EQ(file.size(), ff::kFileSize);
  // Fonts 3 and 4 are fonts 5 and 6 with the yen sign in place of the hourglass.
  EXPECT_FALSE(SameGlyph(file, 5, 3, 0x9D));
  EXPECT_FALSE(SameGlyph(file, 6, 4, 0x9D));
  for (int ch = 0; ch < 256; ++ch) {
    if (ch == 0x9D) continue;
    EXPECT_TRUE(SameGlyph(file, 5, 3, ch)) << std::hex << ch;
    EXPECT_TRUE(SameGlyph(file, 6, 4, ch)) << std::hex << ch;
  }
  // The 14-line hourglass: closed at top and bottom, narrow in the middle.
  EXPECT_EQ(GlyphRow(file, 5, 14, 0x9D, 1), 0xFF);
  EXPECT_EQ(GlyphRow(file, 5, 14, 0x9D, 5), 0x18);
  EXPECT_EQ(GlyphRow(file, 5, 14, 0x9D, 11), 0xFF);
}

// --- the builder ---------------------------------------------------------------------------

// A complete glyph source: fonts 5..9 with every character as a one-dot glyph, fonts 3 and 4
// as copies of 5 and 6.
std::string GlyphSource(int skipFont = 0, int skipChar = -1) {
  // Indexed by font number; the entries below 5 are not read.
  const int heights[] = {0, 0, 0, 0, 0, 14, 16, 8, 14, 16};
  std::string text = "# a test source\n";
  for (int fontNo = 5; fontNo <= 9; ++fontNo) {
    // A skipped font without a skipped character drops the whole font; with one, only that
    // character is left out further down. The default of 0 matches no font in this loop.
    if (fontNo == skipFont && skipChar < 0) continue;
    text += "font " + std::to_string(fontNo) + " height " + std::to_string(heights[fontNo]) + "\n";
    for (int ch = 0; ch < 256; ++ch) {
      if (fontNo == skipFont && ch == skipChar) continue;
      char code[16];
      std::snprintf(code, sizeof code, "char 0x%02X\n", ch);
      text += code;
      // The dot's row equals the font number, so a glyph shows which font it came from, even in a
      // copy. Row 7 is still inside font 7, which has 8 rows; the leftmost dot becomes 0x80.
      for (int row = 0; row < heights[fontNo]; ++row)
        text += row == fontNo ? "#.......\n" : "........\n";
    }
  }
  text += "font 3 height 14 from 5\nfont 4 height 16 from 6\n";
  return text;
}

// Changes the first match only, which for a character line is the one in font 5. Without a match
// the text stays complete, so a case that expects a failure would then report that fontc
// succeeded.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
  size_t at = text.find(from);
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

struct BuilderCase {
  const char* name;
  std::string source;
  bool ok;
};

TEST(FontBuilder, BuildsCompleteSourcesAndRejectsBrokenOnes) {
  const BuilderCase cases[] = {
      {"complete", GlyphSource(), true},
      {"a character missing", GlyphSource(7, 0x41), false},
      {"a font missing", GlyphSource(9), false},
      {"a row of seven dots", Replace(GlyphSource(), "char 0x41\n........", "char 0x41\n......."),
       false},
      {"a character twice", Replace(GlyphSource(), "char 0x42\n", "char 0x41\n"), false},
      {"font 3 of another height", Replace(GlyphSource(), "font 3 height 14", "font 3 height 16"),
       false},
      {"font 4 from a font of another height",
       Replace(GlyphSource(), "font 4 height 16 from 6", "font 4 height 16 from 5"), false},
      {"a height of 0", Replace(GlyphSource(), "font 8 height 14", "font 8 height 0"), false},
      {"a height above 16", Replace(GlyphSource(), "font 8 height 14", "font 8 height 17"), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new directory for each case, so that an out.drv from an earlier one cannot be mistaken for
    // this one's output.
    test::TempDir dir;
    dir.File("glyphs.txt", c.source);
    std::string command = test::BuildDirectory() + "/fontc " + dir.Path("glyphs.txt") + " " +
                          dir.Path("out.drv") + " 2>/dev/null";
    int status = std::system(command.c_str());
    EXPECT_EQ(status == 0, c.ok);
    EXPECT_EQ(dir.Exists("out.drv"), c.ok);
    if (c.ok) {
      std::string file = dir.Read("out.drv");
      ASSERT_EQ(file.size(), ff::kFileSize);
      // 0x12 is the length byte 18. The hex escape ends before the L, which is no hex digit.
      EXPECT_EQ(file.substr(0, 19), "\x12LUMAVERTO FontFile");
      EXPECT_EQ(static_cast<uint8_t>(file[ff::HeightOffset(7)]), 8);
      // Row 7 of font 7's character 0x41 carries the dot; font 3 copies font 5.
      EXPECT_EQ(GlyphRow(file, 7, 8, 0x41, 7), 0x80);
      EXPECT_EQ(GlyphRow(file, 3, 14, 0x41, 5), 0x80);
      EXPECT_EQ(GlyphRow(file, 4, 16, 0xFF, 6), 0x80);
    }
  }
}

}  // namespace
}  // namespace vk::screen
