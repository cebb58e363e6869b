// The look-alike of a glyph among the terminal's picture characters.
#include "host/terminal/glyph_matcher.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "codepage/cp437.h"

namespace vk::host {
namespace {

// A glyph drawn as rows of 8 '#' or '.'.
std::vector<uint8_t> Glyph(const std::vector<std::string>& rows) {
  std::vector<uint8_t> glyph;
  for (const std::string& row : rows) {
    uint8_t bits = 0;
    // The first character of a row ends up in the top bit, the leftmost dot: "####...." becomes
    // 0xF0. Rows must be 8 characters long, since a longer one would push its first dots out of
    // the byte.
    for (char dot : row) bits = static_cast<uint8_t>(bits << 1 | (dot == '#'));
    glyph.push_back(bits);
  }
  return glyph;
}

// `count` rows of `row`, then rows of `rest` up to `height`.
std::vector<std::string> Rows(int height, int count, const std::string& row,
                              const std::string& rest = "........") {
  // The count must not exceed the height, as the rows are written without a check. With a count of
  // 0 the row text is not used and the glyph consists of the rest alone.
  std::vector<std::string> rows(static_cast<size_t>(height), rest);
  for (int r = 0; r < count; ++r) rows[static_cast<size_t>(r)] = row;
  return rows;
}

// Turns the glyph upside down, which makes an upper half a lower half and moves rows given from
// the top to the bottom edge.
std::vector<std::string> Reversed(std::vector<std::string> rows) {
  return {rows.rbegin(), rows.rend()};
}

GlyphFamilies Only(std::initializer_list<GlyphFamily> list) {
  GlyphFamilies families;
  for (GlyphFamily family : list) Add(families, family);
  return families;
}

std::string Utf8(char32_t codePoint) {
  std::string text;
  codepage::AppendUtf8(text, codePoint);
  return text;
}

// Fourteen rows, of which the first and the last two are empty. The dots reach both sides and
// spread over the full height, which is why all eight Braille dots come nearest.
const std::vector<std::string> kHourglass = {
    "........", "########", ".#....#.", ".######.", "..####..", "...##...", "...##...",
    "..#..#..", ".#....#.", ".#.##.#.", ".######.", "########", "........", "........"};

TEST(GlyphMatcher, FindsThePictureCharacterNearestToTheGlyph) {
  using F = GlyphFamily;
  const GlyphFamilies all = AllGlyphFamilies();
  // Leaves out the sextants, so the same upper left patch that is a sextant with all families has
  // to fall back to the next best, Braille dots 1 and 2.
  const GlyphFamilies noSextants =
      Only({F::kHalfBlocks, F::kEighthBlocks, F::kQuadrants, F::kBraille});
  struct Case {
    const char* name;
    std::vector<std::string> rows;
    GlyphFamilies families;
    // Zero stands for no look-alike at all, unlike a blank, which is the answer for a glyph
    // without dots.
    char32_t expected;
  };
  // A Braille character is U+2800 plus one bit per dot: dots 1, 2, 3 and 7 run down the left side,
  // 4, 5, 6 and 8 down the right. U+28A3 is 0x80 + 0x20 + 0x02 + 0x01, dots 8, 6, 2 and 1, upper
  // left to lower right like the stroke. The single sextant cells follow the same idea with six
  // bits: the middle right one is bit 8, and U+1FB00 starts at pattern 1, so it is U+1FB07.
  const Case cases[] = {
      {"a full block", Rows(14, 14, "########"), all, U'█'},
      {"an upper half", Rows(14, 7, "########"), all, U'▀'},
      {"an upper half of 16 rows", Rows(16, 8, "########"), all, U'▀'},
      {"a lower half", Reversed(Rows(14, 7, "########")), all, U'▄'},
      {"a left half", Rows(14, 14, "####...."), all, U'▌'},
      {"an upper left quadrant", Rows(14, 7, "####...."), all, U'▘'},
      {"a diagonal of quadrants", Rows(14, 7, "####....", "....####"), all, U'▚'},
      {"a line at the bottom: the lower eighth", Reversed(Rows(14, 1, "########")), all, U'▁'},
      {"a bar on the right", Rows(14, 14, ".......#"), all, U'▕'},
      {"an upper left sextant", Rows(14, 5, "####...."), all, U'\U0001FB00'},
      {"a middle right sextant",
       {"........", "........", "........", "........", "........", "....####", "....####",
        "....####", "....####", "........", "........", "........", "........", "........"},
       all,
       U'\U0001FB07'},
      {"without sextants: two Braille dots", Rows(14, 5, "####...."), noSextants, U'\u2803'},
      {"a spot at the lower right: Braille dot 8", Reversed(Rows(14, 3, "....####")), all,
       U'\u2880'},
      {"a thin diagonal stroke: Braille dots",
       {"##......", "##......", "##......", ".##.....", "..##....", "..##....", "...##...",
        "...##...", "....##..", "....##..", ".....##.", ".....##.", "......##", "......##"},
       all,
       U'\u28A3'},
      {"the hourglass", kHourglass, all, U'⣿'},
      {"the hourglass in the code page's blocks", kHourglass, Only({F::kHalfBlocks}), U'▀'},
      {"a single dot is still drawn", Rows(14, 1, "#......."), all, U'\u2801'},
      {"no dots: a blank", Rows(14, 0, ""), all, U' '},
      {"no family: nothing", Rows(14, 14, "########"), GlyphFamilies(), 0},
  };
  for (const Case& c : cases) {
    const std::vector<uint8_t> glyph = Glyph(c.rows);
    // A glyph has one byte per row, so its size is the height the matcher needs.
    const char32_t found = LookAlike(glyph.data(), static_cast<int>(glyph.size()), c.families);
    EXPECT_EQ(found, c.expected) << c.name << ": " << Utf8(found) << " for " << Utf8(c.expected);
  }
}

TEST(GlyphMatcher, TheFamiliesHoldTheirCharacters) {
  struct Case {
    GlyphFamily family;
    size_t count;
    char32_t first, last;
  };
  // The counts follow from what is left out. Sextants have 64 patterns less the empty, the full
  // and the two half blocks, which makes 60; Braille has 256 less the blank one. The half blocks
  // do not start with the lowest code point but with the full block.
  const Case cases[] = {
      {GlyphFamily::kHalfBlocks, 5, U'█', U'▐'},
      {GlyphFamily::kEighthBlocks, 14, U'▁', U'▕'},
      {GlyphFamily::kQuadrants, 10, U'▖', U'▟'},
      {GlyphFamily::kSextants, 60, U'\U0001FB00', U'\U0001FB3B'},
      {GlyphFamily::kBraille, 255, U'\u2801', U'\u28FF'},
  };
  for (const Case& c : cases) {
    const std::vector<char32_t> members = FamilyMembers(c.family);
    // Stops here on a wrong count, because front and back must not be called on an empty list.
    ASSERT_EQ(members.size(), c.count) << Utf8(c.first);
    EXPECT_EQ(members.front(), c.first);
    EXPECT_EQ(members.back(), c.last);
  }
}

}  // namespace
}  // namespace vk::host
