// A topic's text laid out: lines, the attribute stack of four, cross references and text
// positions; what an export writes; and the cursor moving over such a layout.
#include "help/topic_layout.h"

#include <string>

#include <gtest/gtest.h>

#include "help/help_cursor.h"
#include "help/help_keys.h"

namespace vk::help {
namespace {

using namespace std::string_literals;

std::string Styles(const std::vector<HelpCell>& cells) {
  std::string styles;
  for (const HelpCell& cell : cells)
    styles += static_cast<char>('0' + static_cast<int>(cell.style));
  return styles;
}

std::string Chars(const std::vector<HelpCell>& cells) {
  std::string chars;
  for (const HelpCell& cell : cells) chars += static_cast<char>(cell.ch);
  return chars;
}

TEST(TopicLayout, LinesEndAtTwelveAndThirteenAndControlBytesTakeNoRoom) {
  const TopicLayout layout = LayOutTopic(
      "ab\x01"
      "c\x01\rde\x0C\x0C"
      "f"s);
  ASSERT_EQ(layout.LineCount(), 4);
  EXPECT_EQ(Chars(layout.lines[0]), "abc");
  EXPECT_EQ(Styles(layout.lines[0]), "001");
  EXPECT_EQ(Chars(layout.lines[1]), "de");
  EXPECT_EQ(Chars(layout.lines[2]), "");
  EXPECT_EQ(Chars(layout.lines[3]), "f");
  EXPECT_EQ(layout.longestLine, 3);
  EXPECT_EQ(layout.lineStarts, (std::vector<uint32_t>{0, 6, 9, 10}));
}

TEST(TopicLayout, SwitchesWorkAsAStackOfFour) {
  // 1 2 3 5 pushed; a fifth (1) is ignored; 5 pops; the second 3 pops; 2 pops; 1 pops.
  const TopicLayout layout = LayOutTopic(
      "\x01"
      "a\x02"
      "b\x03"
      "c\x05"
      "d\x01"
      "e\x05"
      "f\x01"
      "g\x03"
      "h\x02"
      "i\x01"
      "j"s);
  EXPECT_EQ(Chars(layout.lines[0]), "abcdefghij");
  // e: the full stack took no 1. f: the 5 went. g: a 1 pushed where it was. h, i: the stack is
  // full again and neither 3 nor 2 is on top. j: that 1 went, the 3 below it is on top.
  EXPECT_EQ(Styles(layout.lines[0]), "1234431113");
}

TEST(TopicLayout, CrossReferencesKeepTheirTargetsAndTheirFirstCells) {
  const TopicLayout layout = LayOutTopic(
      "x \x04\x2C\x01\x05hin\x05 \x04\x07\x00\x05\x02"
      "fett\x02\x05\r\x04\x01\x00\x05\x05"
      "\x04\x02\x00\x05zwei\rzeilen\x05"s);
  ASSERT_EQ(layout.crossRefs.size(), 3u);  // the one without visible text is none
  EXPECT_EQ(layout.crossRefs[0].target, 300);
  EXPECT_EQ(layout.crossRefs[0].line, 0);
  EXPECT_EQ(layout.crossRefs[0].col, 2);
  EXPECT_EQ(layout.crossRefs[1].target, 7);
  EXPECT_EQ(layout.crossRefs[1].col, 6);
  EXPECT_EQ(layout.crossRefs[2].target, 2);
  EXPECT_EQ(layout.crossRefs[2].line, 1);
  EXPECT_EQ(Styles(layout.lines[0]), "0044402222");  // attribute 2 on top inside a reference
  EXPECT_EQ(layout.CrossRefAt(0, 3), 0);
  EXPECT_EQ(layout.CrossRefAt(0, 5), -1);
  EXPECT_EQ(layout.CrossRefAt(0, 9), 1);
  EXPECT_EQ(layout.CrossRefAt(2, 3), 2);  // a reference over two lines
  EXPECT_EQ(layout.CrossRefAt(9, 0), -1);
}

TEST(TopicLayout, ATextPositionIsTheByteAfterTheCharacterLeftOfTheCursor) {
  const TopicLayout layout = LayOutTopic(
      "ab\x01"
      "c\x01\rd"s);
  EXPECT_EQ(layout.OffsetAt(0, 0), 0u);
  EXPECT_EQ(layout.OffsetAt(0, 2), 2u);  // the switch before c belongs to c
  EXPECT_EQ(layout.OffsetAt(0, 3), 4u);  // after c: its switch back and the line end
  EXPECT_EQ(layout.OffsetAt(0, 9), 4u);
  EXPECT_EQ(layout.OffsetAt(1, 0), 6u);
}

TEST(TopicLayout, TheIndexIsOneCrossReferencePerEntry) {
  const std::string text = IndexText({3, 300}, {"Drei", "Weit"}, 6);
  EXPECT_EQ(text, "\x04\x03\x00\x05 Drei \x05\r\x04\x2C\x01\x05 Weit \x05"s);
  const TopicLayout layout = LayOutTopic(text);
  EXPECT_EQ(layout.crossRefs[1].target, 300);
  EXPECT_EQ(Chars(layout.lines[1]), " Weit ");
}

TEST(TopicLayout, EveryIndexEntryIsAsWideAsTheFileSays) {
  // The width is the file's longest name + 2; a name longer than the file says is cut.
  const struct {
    std::string name;
    int width;
    std::string shown;
  } cases[] = {
      {"Eins", 6, " Eins "},     {"Eins", 9, " Eins    "}, {"", 4, "    "},
      {"Sechzehn", 6, " Sech "}, {"Eins", 2, "  "},
  };
  for (const auto& c : cases) {
    const TopicLayout layout = LayOutTopic(IndexText({1, 2}, {c.name, "Zwei"}, c.width));
    ASSERT_EQ(layout.LineCount(), 2) << c.name << " " << c.width;
    EXPECT_EQ(Chars(layout.lines[0]), c.shown) << c.name << " " << c.width;
    // The whole entry is its cross reference, the blanks too.
    for (const HelpCell& cell : layout.lines[0]) EXPECT_EQ(cell.crossRef, 0) << c.name;
    EXPECT_EQ(layout.LineLength(1), c.width) << c.name << " " << c.width;
  }
}

TEST(ExportedText, KeepsOnlyTheVisibleTextWithLineEndsAsCrLf) {
  const struct {
    std::string block;
    std::string written;
  } cases[] = {
      {"a\x01"
       "b\x01\x02"
       "c\x02\x03"
       "d\x03"s,
       "abcd\r\n"},
      {"zu \x04\x02\x00\x05"
       "B\x05!"s,
       "zu B!\r\n"},
      {"x\ry\x0Cz\r"s, "x\r\ny\r\nz\r\n\r\n"},
      {""s, "\r\n"},
      {"a\x04\x02"s, "a\r\n"},  // a target cut off by the block's end
      {"\x00\x05 \xE1"s, "\x00 \xE1\r\n"s},
  };
  for (const auto& c : cases) EXPECT_EQ(ExportedText(c.block), c.written);
}

// The cursor over a three-line topic in a window of two rows and five columns.
struct CursorCase {
  std::vector<tk::Command> commands;
  int line, col, top, left;
};

TEST(HelpCursor, MovesScrollsAndKeepsTheCursorInTheWindow) {
  const TopicLayout layout = LayOutTopic("ein wort  hier\rzwei\rdrei und mehr");
  using namespace help_cmd;
  const CursorCase cases[] = {
      {{kLineDown, kLineDown, kLineDown}, 2, 0, 1, 0},
      {{kLineUp}, 0, 0, 0, 0},
      {{kColumnLeft}, 0, 0, 0, 0},
      {{kLineEnd}, 0, 14, 0, 10},
      {{kColumnRight, kColumnRight, kColumnRight}, 0, 3, 0, 0},
      {{kWordRight}, 0, 4, 0, 0},
      {{kWordRight, kWordRight}, 0, 10, 0, 6},
      {{kWordRight, kWordRight, kWordRight}, 1, 0, 0, 0},
      {{kLineDown, kWordLeft}, 0, 10, 0, 6},
      {{kLineEnd, kWordLeft, kWordLeft}, 0, 4, 0, 4},
      {{kTopicEnd}, 2, 13, 1, 9},
      {{kTopicEnd, kTopicStart}, 0, 0, 0, 0},
      {{kPageDown}, 2, 0, 1, 0},
      {{kPageDown, kPageUp}, 0, 0, 0, 0},
      {{kScrollDown}, 1, 0, 1, 0},
      {{kScrollDown, kScrollDown, kScrollUp}, 1, 0, 0, 0},
      {{kLineDown, kLineDown, kWindowTop}, 1, 0, 1, 0},
      {{kWindowBottom}, 1, 0, 0, 0},
      {{kLineEnd, kLineDown}, 1, 14, 0, 10},  // the column stays beyond a shorter line
  };
  for (const CursorCase& c : cases) {
    HelpCursor cursor;
    cursor.SetView(layout, 2, 5);
    for (tk::Command command : c.commands) EXPECT_TRUE(cursor.Apply(command));
    EXPECT_EQ(cursor.line(), c.line) << &c - cases;
    EXPECT_EQ(cursor.col(), c.col) << &c - cases;
    EXPECT_EQ(cursor.topLine(), c.top) << &c - cases;
    EXPECT_EQ(cursor.leftCol(), c.left) << &c - cases;
  }
  HelpCursor cursor;
  cursor.SetView(layout, 2, 5);
  EXPECT_FALSE(cursor.Apply(kExport));
}

TEST(HelpCursor, TabAndShiftTabGoRoundTheCrossReferences) {
  const TopicLayout layout = LayOutTopic(
      "\x04\x01\x00\x05"
      "a\x05 \x04\x02\x00\x05"
      "b\x05\rc"s);
  HelpCursor cursor;
  cursor.SetView(layout, 5, 20);
  cursor.Place(1, 0);
  const struct {
    tk::Command command;
    int col;
  } steps[] = {{help_cmd::kNextCrossRef, 0},     {help_cmd::kNextCrossRef, 2},
               {help_cmd::kNextCrossRef, 0},     {help_cmd::kPreviousCrossRef, 2},
               {help_cmd::kPreviousCrossRef, 0}, {help_cmd::kPreviousCrossRef, 2}};
  for (const auto& step : steps) {
    cursor.Apply(step.command);
    EXPECT_EQ(cursor.line(), 0);
    EXPECT_EQ(cursor.col(), step.col);
  }
}

}  // namespace
}  // namespace vk::help
