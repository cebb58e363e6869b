#include "util/text.h"

#include <gtest/gtest.h>

#include "util/number_text.h"

namespace vk::util {
namespace {

struct StripCase {
  std::string text;
  char ch;
  TrimSide side;
  std::string expected;
};

TEST(StripChar, RemovesOnlyTheChosenEnds) {
  const StripCase cases[] = {
      {"", ' ', kTrimBoth, ""},
      {"   ", ' ', kTrimBoth, ""},
      {"x  y", ' ', kTrimBoth, "x  y"},
      {"  x  y  ", ' ', kTrimBoth, "x  y"},
      {"  x  ", ' ', kTrimLeading, "x  "},
      {"  x  ", ' ', kTrimTrailing, "  x"},
      {"C:\\TEMP\\\\", '\\', kTrimTrailing, "C:\\TEMP"},
      {".BAK", '.', kTrimLeading, "BAK"},
      {"\x11\x11name\x10\x10", '\x10', kTrimTrailing, "\x11\x11name"},
      {"  x  ", ' ', 1, "  x  "},
      {"  x  ", ' ', 5, "  x  "},
      {"aaa", 'a', kTrimLeading, ""},
  };
  for (const StripCase& c : cases) {
    std::string text = c.text;
    StripChar(text, c.ch, c.side);
    EXPECT_EQ(text, c.expected) << "'" << c.text << "' side " << int{c.side};
  }
}

TEST(StripPathEnd, StripsBlanksThenBackslashesOnce) {
  EXPECT_EQ(StripPathEnd("C:\\TOOLS\\  "), "C:\\TOOLS");
  EXPECT_EQ(StripPathEnd("C:\\"), "C:");
  // Blanks go first, backslashes second: a blank between two backslashes survives.
  EXPECT_EQ(StripPathEnd("C:\\X\\ \\"), "C:\\X\\ ");
  EXPECT_EQ(StripPathEnd(""), "");
}

TEST(PadStr, FillsToTheWidthButNeverCuts) {
  EXPECT_EQ(PadStr("ab", kTrimLeading, ' ', 5), "   ab");
  EXPECT_EQ(PadStr("ab", kTrimTrailing, '.', 5), "ab...");
  EXPECT_EQ(PadStr("123456789", kTrimTrailing, ' ', 8), "123456789");
  EXPECT_EQ(PadStr("ab", kTrimLeading, ' ', 2), "ab");
  EXPECT_EQ(PadStr("ab", kTrimLeading, ' ', 0), "ab");
}

TEST(RightStr, TakesTheEndOfTheFirstFourCharacters) {
  EXPECT_EQ(RightStr("007", 2), "07");
  EXPECT_EQ(RightStr("0031", 2), "31");
  EXPECT_EQ(RightStr("00123", 2), "12");  // only "0012" counts
  EXPECT_EQ(RightStr("5", 2), "5");
  EXPECT_EQ(RightStr("abcdef", 9), "abcd");
}

TEST(Cut, KeepsAtMostTheGivenLength) {
  EXPECT_EQ(Cut("ABCDEFGHIJ", 8), "ABCDEFGH");
  EXPECT_EQ(Cut("ABC", 8), "ABC");
}

TEST(FormatCount, GroupsThousandsAndAlignsRight) {
  struct Case {
    int64_t value;
    bool grouped;
    int width;
    std::string expected;
  };
  const Case cases[] = {
      {0, true, 0, "0"},
      {999, true, 0, "999"},
      {1000, true, 6, " 1.000"},
      {123456, true, 0, "123.456"},
      {1234567, true, 0, "1.234.567"},
      {1234567, false, 0, "1234567"},
      {42, false, 5, "   42"},
      {1234567, true, 3, "1.234.567"},
      // Sums beyond 32 bits, as a large drive gives them.
      {5000000000, true, 0, "5.000.000.000"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatCount(c.value, c.grouped, c.width), c.expected) << c.value;
  }
}

}  // namespace
}  // namespace vk::util
