/*
 * Drives a LineEditor directly with commands and characters and checks its text, cursor, scroll
 * offset and preselection. A table of cases is played through one helper, with a new editor for
 * each case so that no state carries over. Separate tests cover character pictures, the length
 * limit, scrolling and drawing; a headless PC is needed just for the drawing.
 */
#include "toolkit/line_editor.h"

#include <gtest/gtest.h>

#include <variant>
#include <vector>

#include "codepage/cp437.h"
#include "support/headless_pc.h"

namespace vk::tk {
namespace {

// One step of an edit: a command or a typed character.
using Step = std::variant<Command, char>;

struct EditCase {
  const char* name;
  const char* start;
  // When set, the start text counts as preselected: a first typed character, Backspace or Del
  // removes it whole, while a cursor key keeps it.
  bool preselect;
  std::vector<Step> steps;
  const char* text;
  int cursor;
};

void Play(LineEditor& editor, const std::vector<Step>& steps) {
  for (const Step& step : steps) {
    if (const Command* c = std::get_if<Command>(&step)) {
      editor.Apply(*c);
    } else {
      // The cast keeps code page characters above 0x7F from turning negative where char is signed.
      editor.Type(static_cast<uint8_t>(std::get<char>(step)));
    }
  }
}

TEST(LineEditor, EditingCommands) {
  const EditCase cases[] = {
      {"typing appends", "", false, {'a', 'b', 'c'}, "abc", 3},
      {"typing replaces a preselected text", "old", true, {'n', 'e', 'w'}, "new", 3},
      {"a cursor key keeps a preselected text", "old", true, {cmd::kHome, 'x'}, "xold", 1},
      {"Backspace deletes a preselected text", "old", true, {cmd::kBackspace}, "", 0},
      {"Del deletes a preselected text", "old", true, {cmd::kDelete}, "", 0},
      {"Backspace deletes left of the cursor",
       "abcd",
       false,
       {cmd::kLeft, cmd::kBackspace},
       "abd",
       2},
      {"Backspace at the start does nothing", "ab", false, {cmd::kHome, cmd::kBackspace}, "ab", 0},
      {"Del deletes under the cursor",
       "abcd",
       false,
       {cmd::kHome, cmd::kRight, cmd::kDelete},
       "acd",
       1},
      {"Del at the end does nothing", "ab", false, {cmd::kDelete}, "ab", 2},
      {"Ctrl-Y clears the line", "abcd", false, {cmd::kLeft, cmd::kDeleteLine}, "", 0},
      {"Home and End", "abcd", false, {cmd::kHome, 'x', cmd::kEnd, 'y'}, "xabcdy", 6},
      {"the cursor stops at both ends",
       "ab",
       false,
       {cmd::kRight, cmd::kRight, cmd::kHome, cmd::kLeft},
       "ab",
       0},
      {"words", "ab cd e", false, {cmd::kWordLeft, cmd::kWordLeft, 'X'}, "ab Xcd e", 4},
      {"word right", "one two", false, {cmd::kHome, cmd::kWordRight, 'X'}, "one Xtwo", 5},
      {"a full field takes no more", "abcdefgh", false, {cmd::kHome, 'x'}, "abcdefgh", 0},
      {"overwriting", "abcd", false, {cmd::kHome, cmd::kToggleInsert, 'x', 'y'}, "xycd", 2},
      {"overwriting at the end appends", "ab", false, {cmd::kToggleInsert, 'c'}, "abc", 3},
      {"control characters are refused", "", false, {'\x01', 'a'}, "a", 1},
  };
  for (const EditCase& c : cases) {
    // Width and maximum length are both 8, so the eight letters of the "full field" case leave no
    // room for another.
    LineEditor editor(8, 8);
    // SetText leaves the cursor behind the last character, which is why cases without a cursor key
    // append or delete from the end.
    editor.SetText(c.start);
    editor.SetPreselected(c.preselect);
    Play(editor, c.steps);
    EXPECT_EQ(editor.text(), c.text) << c.name;
    EXPECT_EQ(editor.cursor(), c.cursor) << c.name;
    // The first step of a case ends the preselection, even when it is a cursor key that leaves the
    // text alone.
    EXPECT_FALSE(editor.preselected()) << c.name;
  }
}

TEST(LineEditor, PicturesAndLength) {
  LineEditor digits(6, 6, '9');
  // With picture '9' the letter and the space are dropped one by one, and the digits after them
  // are still taken.
  for (char ch : std::string("1a2 3")) digits.Type(static_cast<uint8_t>(ch));
  EXPECT_EQ(digits.text(), "123");

  LineEditor upper(3, 3, '!');
  // The picture '!' converts to upper case beyond ASCII: 0x84 (ä) becomes 0x8E (Ä) in code page
  // 437.
  for (char ch : std::string("b\x84k")) upper.Type(static_cast<uint8_t>(ch));  // bäk
  EXPECT_EQ(upper.text(),
            "B\x8E"
            "K");

  LineEditor cut(3, 3);
  cut.SetText("abcdef");
  EXPECT_EQ(cut.text(), "abc");
  // Apply returns false for kSelect, which is no editing command, so a caller can tell that it
  // still has to act on it.
  EXPECT_FALSE(cut.Apply(cmd::kSelect));
}

TEST(LineEditor, ALongTextScrollsToKeepTheCursorVisible) {
  LineEditor editor(5, 20);
  editor.SetText("0123456789");
  EXPECT_EQ(editor.cursor(), 10);
  // The cursor needs a cell of its own behind the text: 10 - 6 = 4 is the last of the cells 0 to
  // 4.
  EXPECT_EQ(editor.scroll(), 6);  // cells show 6789 and the cursor after them
  editor.Apply(cmd::kHome);
  EXPECT_EQ(editor.scroll(), 0);
  editor.PlaceCursor(3);
  EXPECT_EQ(editor.cursor(), 3);

  // A full field of its own width never scrolls: the cursor waits on the last cell.
  LineEditor exact(8, 8);
  exact.SetText("abcdefgh");
  EXPECT_EQ(exact.scroll(), 0);
  // The field covers columns 10 to 17. Cursor position 8 would fall on column 18, so it is held at
  // 17.
  EXPECT_EQ(exact.CursorColumn(10), 17);
}

TEST(LineEditor, DrawsTheVisiblePartInTheFieldOrPreselectionColour) {
  vk::test::HeadlessPc h;
  LineEditor editor(5, 20);
  editor.SetText("0123456789");
  editor.Draw(h.screen, 3, 10, 0x1E, 0x2F);
  EXPECT_EQ(h.Text(3, 10, 6), "6789  ");
  // Column 14 is the blank cell behind the "9"; it still belongs to the field and takes its
  // colour.
  EXPECT_EQ(h.Attr(3, 14), 0x1E);
  EXPECT_EQ(h.Attr(3, 15), 0x07);  // right of the field: untouched
  editor.Apply(cmd::kHome);
  editor.SetPreselected(true);
  editor.Draw(h.screen, 3, 10, 0x1E, 0x2F);
  EXPECT_EQ(h.Text(3, 10, 5), "01234");
  EXPECT_EQ(h.Attr(3, 10), 0x2F);
}

}  // namespace
}  // namespace vk::tk
