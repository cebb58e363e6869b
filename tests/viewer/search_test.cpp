// Search and search again through the " Textsuche " dialog: its layout and answers, the start
// points and directions, the case rule, and what the display shows after a match.
#include <string>

#include "viewer_fixture.h"

namespace vk::viewer::test {
namespace {

using host::AttrAt;
using host::TextAt;

struct ViewerSearchTest : ViewerTest {
  // S, the string typed into the field, Enter.
  void SearchFor(std::string_view text) {
    Keys({Letter('S')});
    Type(text);
    Keys({key::kEnter});
  }
};

TEST_F(ViewerSearchTest, TheDialogHasItsFieldCheckBoxesAndButtons) {
  Keys({Letter('s')});
  const std::size_t dialog = Look();
  Keys({key::kEsc});
  const std::size_t after = Look();
  ViewFileWith("Text");
  const pc::Video& v = Seen(dialog);
  // The interior 17, 9, 65, 16.
  EXPECT_EQ(TextAt(v, 8, 16, 51),
            "┌─[■]" + Repeat("─", 15) + " Textsuche " + Repeat("─", 19) + "┐");
  EXPECT_EQ(TextAt(v, 10, 21, 41), "Suche nach " + std::string(30, ' '));
  EXPECT_EQ(TextAt(v, 12, 21, 40), "Optionen   [X] schreibweise ignorieren  ");
  EXPECT_EQ(TextAt(v, 13, 32, 29), "[ ] rückwärts suchen         ");
  EXPECT_EQ(TextAt(v, 15, 31, 8), "   Ok   ");
  EXPECT_EQ(TextAt(v, 15, 42, 9), " Abbruch ");
  EXPECT_EQ(TextAt(v, 17, 16, 3), "└──");
  EXPECT_EQ(AttrAt(v, 10, 32), 0x1F);  // the focused field
  EXPECT_EQ(AttrAt(v, 9, 17), 0x70);   // scheme 0
  EXPECT_EQ(TextAt(Seen(after), 10, 21, 10), "          ");
  EXPECT_EQ(AreaRow(Seen(after), 1), Padded("Text"));
}

TEST_F(ViewerSearchTest, OkOnAnEmptyFieldSaysSoAndKeepsTheDialogOpen) {
  Keys({Letter('S'), key::kEnter});
  const std::size_t box = Look();
  Keys({key::kEnter});
  const std::size_t dialog = Look();
  Keys({key::kEsc});
  const std::size_t view = Look();
  ViewFileWith("Text");
  EXPECT_TRUE(host::ScreenContains(Seen(box), "Feld «Suchen nach» darf nicht leer sein!"));
  EXPECT_TRUE(host::ScreenContains(Seen(box), "Bitte Suchwort eingeben!"));
  EXPECT_TRUE(host::ScreenContains(Seen(dialog), " Textsuche "));
  EXPECT_FALSE(host::ScreenContains(Seen(dialog), "darf nicht leer"));
  EXPECT_FALSE(host::ScreenContains(Seen(view), " Textsuche "));
  EXPECT_EQ(console.stepsLeft(), 0u);
}

TEST_F(ViewerSearchTest, EscAbbruchAndTheCloseBoxLeaveTheViewAsItWas) {
  const struct {
    const char* how;
    std::function<void()> end;
  } ways[] = {
      {"Esc", [&] { Keys({key::kEsc}); }},
      {"Abbruch", [&] { Keys({key::kAltA}); }},
      {"close box", [&] { Click(8, 19); }},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.how);
    Keys({key::kDown, Letter('S')});
    Type("LINE0030");
    way.end();
    const std::size_t look = Look();
    ViewFileWith(NumberedLines(40));
    EXPECT_EQ(AreaRow(Seen(look), 1), Padded("LINE0002"));
    EXPECT_EQ(AttrAt(Seen(look), kAreaTop, kAreaLeft), 0x30);
    EXPECT_FALSE(SawSomewhere("nicht gefunden"));
  }
}

TEST_F(ViewerSearchTest, SearchStartsAtTheTopAndSearchAgainGoesOnFromTheNextLine) {
  const std::string text = "eins\r\nzwei zwei\r\nZWEI\r\ndrei\r\nzwei\r\n";
  Keys({key::kCtrlPgDn});
  SearchFor("zwei");
  const std::size_t first = Look();
  Keys({Letter('w')});
  const std::size_t second = Look();  // the second "zwei" of line 2 is passed over
  Keys({key::kCtrlL});
  const std::size_t third = Look();
  Keys({Letter('W')});
  const std::size_t none = Look();
  Keys({key::kEnter});  // the error box
  const std::size_t after = Look();
  ViewFileWith(text);
  EXPECT_EQ(AreaRow(Seen(first), 1), Padded("zwei zwei"));
  EXPECT_EQ(AttrAt(Seen(first), kAreaTop, kAreaLeft), 0xE5);
  EXPECT_EQ(AttrAt(Seen(first), kAreaTop + 1, kAreaLeft), 0x30);
  EXPECT_EQ(AreaRow(Seen(second), 1), Padded("ZWEI"));  // case ignored
  EXPECT_EQ(AreaRow(Seen(third), 1), Padded("zwei"));
  EXPECT_TRUE(host::ScreenContains(Seen(none), "Suchstring nicht gefunden"));
  // Not found: the view stays, without highlight.
  EXPECT_EQ(AreaRow(Seen(after), 1), Padded("zwei"));
  EXPECT_EQ(AttrAt(Seen(after), kAreaTop, kAreaLeft), 0x30);
}

TEST_F(ViewerSearchTest, BackwardSearchesGoTowardsTheStartAndSearchAgainKeepsTheDirection) {
  const std::string text = NumberedLines(30) + "Ziel eins\r\n" + NumberedLines(5) + "Ziel zwei\r\n";
  Keys({Letter('S')});
  Type("ziel");
  Keys({key::kTab, key::kDown, key::kSpace, key::kEnter});  // "rückwärts suchen"
  const std::size_t last = Look();
  Keys({Letter('w')});
  const std::size_t earlier = Look();
  Keys({Letter('w')});
  const std::size_t none = Look();
  Keys({key::kEnter});
  ViewFileWith(text);
  EXPECT_EQ(AreaRow(Seen(last), 1), Padded("Ziel zwei"));
  EXPECT_EQ(AreaRow(Seen(earlier), 1), Padded("Ziel eins"));
  EXPECT_TRUE(host::ScreenContains(Seen(none), "Suchstring nicht gefunden"));
  EXPECT_EQ(AreaRow(Seen(none), 1), Padded("Ziel eins"));
}

TEST_F(ViewerSearchTest, TheCheckBoxesOutliveTheViewerCallTheSearchStringDoesNot) {
  // Both boxes off: case counts and the search goes forward from the top.
  Keys({Letter('S')});
  Type("abc");
  Keys({key::kTab, key::kSpace, key::kEnter});
  const std::size_t caseCounts = Look();
  ViewFileWith("ABC\r\nabc\r\n");
  EXPECT_EQ(AreaRow(Seen(caseCounts), 1), Padded("abc"));
  EXPECT_FALSE(viewer.searchOptions().ignoreCase);

  Keys({Letter('W')});  // no search yet in this call: nothing happens
  const std::size_t nothing = Look();
  Keys({Letter('S')});
  const std::size_t dialog = Look();
  Keys({key::kEsc});
  ViewFileWith("ABC\r\nabc\r\n");
  EXPECT_EQ(AreaRow(Seen(nothing), 1), Padded("ABC"));
  EXPECT_EQ(TextAt(Seen(dialog), 10, 32, 30), std::string(30, ' '));
  EXPECT_EQ(TextAt(Seen(dialog), 12, 32, 3), "[ ]");
  EXPECT_EQ(TextAt(Seen(dialog), 13, 32, 3), "[ ]");
}

TEST_F(ViewerSearchTest, IgnoringCaseAUmlautFindsItsCapital) {
  SearchFor("ärger");
  const std::size_t found = Look();
  ViewFileWith("Erste Zeile\r\nKein \x8ERGER\r\n");
  EXPECT_EQ(AreaRow(Seen(found), 1), Padded("Kein \x8ERGER"));
  EXPECT_EQ(AttrAt(Seen(found), kAreaTop, kAreaLeft), 0xE5);
}

TEST_F(ViewerSearchTest, AMatchOutsideTheVisibleColumnsBringsThemToIt) {
  const std::string line = std::string(100, '.') + "\tFIND" + std::string(200, '.');
  SearchFor("find");
  const std::size_t right = Look();
  for (int i = 0; i < 9; ++i) Keys({key::kCtrlRight});
  SearchFor("-find");  // typed over the preselected string
  const std::size_t left = Look();
  ViewFileWith(line + "\r\n" + std::string(10, '-') + "find" + "\r\n");
  // The TAB at column 101 reaches to 104; FIND takes 105..108: the offset 108 - 69.
  EXPECT_EQ(AreaRow(Seen(right), 1).substr(65), "FIND");
  // From offset 129 the match in columns 10..14 brings the offset to 9.
  EXPECT_EQ(AreaRow(Seen(left), 1), Padded("-find"));
}

TEST_F(ViewerSearchTest, InHexDisplayAMatchAcrossRowsPutsTheRowOfItsFirstByteOnTop) {
  std::string bytes(100, '.');
  bytes.replace(45, 6, "Nadel!");  // rows 0x20 and 0x30
  Keys({key::kAltH});
  SearchFor("nadel!");
  const std::size_t found = Look();
  ViewFileWith(bytes);
  // The row's 75 columns in 69: the offset becomes 6, so the characters are all seen.
  // Its first byte at 45 lies in the row from 0x20; the offset 6 hides the row's offset.
  EXPECT_EQ(AreaRow(Seen(found), 1).substr(0, 6), "   2E ");
  EXPECT_EQ(AreaRow(Seen(found), 1).substr(53, 16), ".............Nad");
  EXPECT_EQ(AttrAt(Seen(found), kAreaTop, kAreaLeft), 0xE5);
  EXPECT_EQ(AttrAt(Seen(found), kAreaTop + 1, kAreaLeft), 0x30);
}

}  // namespace
}  // namespace vk::viewer::test
