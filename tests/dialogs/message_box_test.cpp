/*
 * Takes MessageBox through its life on a simulated console: Init, lines and buttons, Show or Run,
 * then Done. Run ends with the command of the pressed button, with 4 for the plain Ok, Esc or the
 * close box, with 31 for the help key and with 5 when the window cannot open. Input is queued
 * before Run, which waits until something ends the box. Run leaves the box on the screen, so a
 * test can read its cells afterwards or run it again before Done.
 */
#include "dialogs/message_box.h"

#include <string>

#include "codepage/cp437.h"
#include "dialogs_fixture.h"
#include "toolkit/push_button.h"

namespace vk::dialogs {
namespace {

using pc::KeyOfChar;
namespace key = pc::key;

struct MessageBoxTest : test::DialogsTest {
  // Usable as constructed, so tests that add lines at once need no Init. To use the box again they
  // call Done and then Init.
  MessageBox box{kit};

  // Pads to three digits, so 7 becomes "Zeile 007" and the texts up to 999 are nine characters
  // long, the length TopLine reads. The size check keeps the unsigned 3 - size from wrapping for
  // longer numbers.
  void AddNumberedLines(int count) {
    for (int i = 1; i <= count; ++i) {
      std::string number = std::to_string(i);
      number.insert(0, number.size() < 3 ? 3 - number.size() : 0, '0');
      box.AddLine("Zeile " + number);
    }
  }
  // The text of the first visible row, where line texts start.
  std::string TopLine() const {
    const BoxLayout& l = box.layout();
    return h.Text(l.textTop, l.textLeft + kTextPadding, 9);
  }
};

TEST_F(MessageBoxTest, WithoutLinesOnlyTheOkRowWhichEndsWithFour) {
  box.Init(0, 0, 0, "", 0);
  Type(key::kEnter);
  EXPECT_EQ(box.Run(), 4);
  const BoxLayout& l = box.layout();
  // Without lines three rows remain, with the button in the middle one. Centred on 80 × 25 the
  // interior starts at column (80 - 10) div 2 + 1 = 36 and row (25 - 3) div 2 + 1 = 12; the frame
  // lies one cell outside.
  EXPECT_EQ(l.Height(), 3);
  EXPECT_EQ(l.Width(), 10);
  EXPECT_EQ(l.column, 36);
  EXPECT_EQ(l.row, 12);
  EXPECT_EQ(h.Text(11, 35, 12), "┌─[■]──────┐");
  EXPECT_EQ(h.Text(13, 36, 8), "   Ok   ");
  box.Done();

  const struct {
    const char* how;
    bool click;
    pc::KeyCode key;
  } ways[] = {{"Esc", false, key::kEsc}, {"close box", true, 0}};
  for (const auto& way : ways) {
    box.Init(0, 0, 0, "", 0);
    if (way.click) {
      ClickAt(11, 38);
    } else {
      Type(way.key);
    }
    EXPECT_EQ(box.Run(), 4) << way.how;
    box.Done();
  }
}

// Sixteen text rows are the limit. The 17th line leaves the visible rows at 16 and adds one column
// right of the text for the scroll bar.
TEST_F(MessageBoxTest, SixteenLinesFitSeventeenScrollInAWindowOneColumnWider) {
  AddNumberedLines(16);
  box.Show();
  EXPECT_FALSE(box.layout().scrollable);
  EXPECT_EQ(box.layout().visibleLines, 16);
  const int width16 = box.layout().Width();
  box.Done();

  box.Init(0, 0, 0, "", 0);
  AddNumberedLines(17);
  box.Show();
  const BoxLayout& l = box.layout();
  EXPECT_TRUE(l.scrollable);
  EXPECT_EQ(l.visibleLines, 16);
  EXPECT_EQ(l.Width(), width16 + 1);
  const int bar = l.textRight + 1;
  EXPECT_EQ(h.Text(l.textTop, bar, 1), "▲");
  EXPECT_EQ(h.Text(l.textTop + 1, bar, 1), "▒");
  EXPECT_EQ(h.Text(l.textBottom, bar, 1), "▼");
  EXPECT_EQ(h.Attr(l.textTop, bar), 0x13);
  EXPECT_EQ(h.Text(l.textBottom, l.textLeft + 2, 9), "Zeile 016");
}

TEST_F(MessageBoxTest, KeysScrollByLinePageAndToTheEnds) {
  AddNumberedLines(300);
  const struct {
    pc::KeyCode key;
    int32_t position;
    const char* top;
  } steps[] = {
      {key::kPgDn, 32, "Zeile 017"},  {key::kDown, 33, "Zeile 018"}, {key::kEnd, 300, "Zeile 285"},
      {key::kPgDn, 300, "Zeile 285"}, {key::kUp, 299, "Zeile 284"},  {key::kHome, 16, "Zeile 001"},
      {key::kUp, 16, "Zeile 001"},    {key::kPgUp, 16, "Zeile 001"},
  };
  for (const auto& step : steps) {
    Type(step.key);
    Type(key::kEsc);
    EXPECT_EQ(box.Run(), 4);
    EXPECT_EQ(box.position(), step.position) << pc::KeyName(step.key);
    EXPECT_EQ(TopLine(), step.top) << pc::KeyName(step.key);
  }
  EXPECT_EQ(h.Text(box.layout().textBottom, box.layout().textLeft + 2, 9), "Zeile 016");
}

// The bar has 16 rows, an arrow at each end and 14 track rows between. A click six rows below the
// top arrow gives 299 × 6 div 13 = 138 wherever the text stood before, while the first and last
// track rows go straight to 16 and 300. The arrows move by one line from the current position, so
// the order of the first two clicks matters: 16 to 17 and back.
TEST_F(MessageBoxTest, ScrollBarArrowsAndTrack) {
  AddNumberedLines(300);
  box.Show();
  const BoxLayout l = box.layout();
  const int bar = l.textRight + 1;
  const struct {
    int row;
    int32_t position;
    int sliderRow;
  } clicks[] = {
      {l.textBottom, 17, l.textTop + 1},          // ▼
      {l.textTop, 16, l.textTop + 1},             // ▲
      {l.textBottom - 1, 300, l.textBottom - 1},  // the last track row: the end
      {l.textTop + 6, 138, l.textTop + 6},        // 299 × 6 div 13; the slider at value 129
      {l.textTop + 1, 16, l.textTop + 1},         // the first track row: the beginning
  };
  for (const auto& c : clicks) {
    ClickAt(c.row, bar);
    Type(key::kEsc);
    EXPECT_EQ(box.Run(), 4);
    EXPECT_EQ(box.position(), c.position) << "row " << c.row;
    EXPECT_EQ(h.Char(c.sliderRow, bar), 0x12) << "row " << c.row << "\n" << h.Dump();
  }
}

// The text width is the longest line plus two blanks on each side, 40 + 4 = 44. The centred line
// gets (44 - 20) / 2 = 12 blanks on each side; the others start right after the two blanks.
TEST_F(MessageBoxTest, CentredAndLeftAlignedLinesAndTheMarker) {
  box.AddLine(std::string(40, 'x'));
  box.AddCenteredLine(std::string(20, 'y'));
  box.AddLine("z");
  // The literal is split because a hex escape takes in all hex digits that follow: in one piece, c
  // and d would become part of \x01.
  box.AddLine(
      "ab\x01"
      "cd");
  box.Show();
  const BoxLayout& l = box.layout();
  EXPECT_EQ(l.textWidth, 44);
  EXPECT_EQ(h.Text(l.textTop + 1, l.textLeft, 44),
            std::string(12, ' ') + std::string(20, 'y') + std::string(12, ' '));
  EXPECT_EQ(h.Text(l.textTop + 2, l.textLeft, 4), "  z ");
  EXPECT_EQ(h.Text(l.textTop + 3, l.textLeft, 8), "  abcd  ");
  box.Done();

  box.Init(0, 0, 0, "", 0);
  box.AddLine(
      "ab\x01"
      "cd");
  box.Show();
  // The marker takes no column: "abcd" counts as 4, and 4 + 4 = 8.
  EXPECT_EQ(box.layout().textWidth, 8);
}

// The & takes no column, so both captions are 8 wide. The window is 44 columns of text plus 3 on
// each side, 50 in all. The buttons start 12 and 28 columns into it, which leaves 8 free between
// them.
TEST_F(MessageBoxTest, TwoButtonsWithGapFiveAreEightWideAndSixteenApart) {
  box.AddLine(std::string(40, '-'));
  box.AddButton("   &Ja   ", 1, 201);
  box.AddButton("  &Nein  ", 0, 202);
  box.SetButtonPlacement(0, 0, 5);
  Type(key::kEnter);
  EXPECT_EQ(box.Run(), 201);
  const BoxLayout& l = box.layout();
  const int row = l.bottomRow - 1;
  EXPECT_EQ(l.Width(), 50);
  EXPECT_EQ(h.Text(row, l.column + 12, 8), "   Ja   ");
  EXPECT_EQ(h.Text(row, l.column + 28, 8), "  Nein  ");
}

// One button ends up as the default whatever the flags say: the first one flagged, or the first of
// all when none is. Enter presses the default, and a hot key presses its own button whether or not
// it is the default.
TEST_F(MessageBoxTest, OneDefaultButtonAndTheKeysThatPressButtons) {
  const struct {
    uint8_t defaults[3];
    pc::KeyCode key;
    tk::Command result;  // 4: the key did nothing and Esc ended the box
  } cases[] = {
      {{1, 1, 1}, key::kEnter, 201},    {{0, 1, 0}, key::kEnter, 202},
      {{0, 0, 0}, key::kEnter, 201},    {{0, 0, 0}, KeyOfChar('n'), 202},
      {{0, 0, 0}, pc::key::kAltA, 203}, {{1, 0, 0}, key::kSpace, 4},
      {{1, 0, 0}, key::kF1, 4},  // without the help key F1 does nothing
  };
  for (const auto& c : cases) {
    box.Init(0, 0, 0, "", 0);
    box.AddLine(std::string(50, '-'));
    box.AddButton("  &Ja  ", c.defaults[0], 201);
    box.AddButton("  &Nein  ", c.defaults[1], 202);
    box.AddButton(" &Abbruch ", c.defaults[2], 203);
    Type(c.key);
    // Typed only for keys that do nothing; after a real press the Esc would stay queued and fail
    // the pending() check below.
    if (c.result == 4) Type(key::kEsc);
    EXPECT_EQ(box.Run(), c.result) << pc::KeyName(c.key);
    EXPECT_EQ(h.console.pending(), 0u);
    int defaults = 0;
    // Controls 0 to 2 must be the three buttons in the order added, since static_cast does not
    // check the type.
    for (int i = 0; i < 3; ++i)
      defaults += static_cast<tk::PushButton&>(box.dialog()->control(i)).isDefault() ? 1 : 0;
    EXPECT_EQ(defaults, 1);
    box.Done();
  }
}

TEST_F(MessageBoxTest, TheHelpKeyEndsWithThirtyOne) {
  box.EnableHelpKey();
  Type(key::kF1);
  EXPECT_EQ(box.Run(), 31);
}

TEST_F(MessageBoxTest, KeysTypedAheadAreDropped) {
  box.AddLine(std::string(30, '-'));
  box.AddButton("  &Ja  ", 1, 201);
  box.AddButton("  &Nein  ", 0, 202);
  // Queued before the box opens. If it survived, Run would return 202 for "&Nein" and not the 4 of
  // the Esc.
  h.console.Key(KeyOfChar('n'));
  Type(key::kEsc);
  EXPECT_EQ(box.Run(), 4);
}

// Titles and lines keep their first 65 characters, and the title is cut by Init and SetTitle
// alike. Line numbers count from 1. The button width shows that a caption of 40 is cut to 29.
TEST_F(MessageBoxTest, TextsAreCut) {
  box.Init(0, 0, 0, std::string(70, 'T'), 0);
  EXPECT_EQ(box.title().size(), 65u);
  box.SetTitle(std::string(90, 'U'));
  EXPECT_EQ(box.title(), std::string(65, 'U'));
  box.AddLine(std::string(70, 'L'));
  EXPECT_EQ(box.Line(1).text.Value(), std::string(65, 'L'));
  box.AddButton(std::string(40, 'B'), 0, 201);
  box.Show();
  EXPECT_EQ(box.buttonWidth(), 29);
}

// The line that meets low memory is replaced by the message, so "zwei" is lost and "drei" dropped.
// "vier" is dropped although memory is back, because the box stays full once it has run short.
// That leaves two lines, "eins" and the message.
TEST_F(MessageBoxTest, WhenMemoryRunsLowOneLineSaysSoAndLaterLinesAreDropped) {
  box.AddLine("eins");
  h.pc.SetMaxAvail(10240);
  box.AddLine("zwei");
  box.AddLine("drei");
  h.pc.SetMaxAvail(int64_t{1} << 30);
  box.AddLine("vier");
  EXPECT_TRUE(box.full());
  ASSERT_EQ(box.LineCount(), 2);
  EXPECT_EQ(box.Line(2).text.Value(), "Kein Speicher für weitere Einträge!"_cp);
}

TEST_F(MessageBoxTest, DraggedBoxScrollsInItsNewPlaceAndDoneRestoresTheScreen) {
  h.screen.ShowMouse();
  const std::vector<pc::Cell> before = Cells();
  AddNumberedLines(300);
  box.Show();
  // A copy, because dragging changes what layout() returns and the old place is needed for
  // comparison.
  const BoxLayout start = box.layout();
  // The press hits the frame row above the interior; moving one row and five columns shifts the
  // window by as much. The drag is queued ahead of the keys, so End scrolls the box in its new
  // place.
  h.console.Press(start.row - 1, start.column + 10);
  h.console.Move(start.row, start.column + 15);
  h.console.Release(start.row, start.column + 15);
  Type(key::kEnd);
  Type(key::kEsc);
  EXPECT_EQ(box.Run(), 4);
  const BoxLayout& l = box.layout();
  EXPECT_EQ(l.row, start.row + 1);
  EXPECT_EQ(l.column, start.column + 5);
  EXPECT_EQ(h.Text(l.textTop, l.textLeft + 2, 9), "Zeile 285") << h.Dump();
  EXPECT_EQ(h.Char(l.textBottom - 1, l.textRight + 1), 0x12);  // the slider at the end
  EXPECT_FALSE(h.pc.mouse().visible());                        // hidden while nobody waits for it
  box.Done();
  EXPECT_EQ(Cells(), before);
  EXPECT_TRUE(h.pc.mouse().visible());
}

TEST_F(MessageBoxTest, ColoursOfTheBoxAndItsSchemes) {
  box.AddLine("Text");
  box.Show();
  const BoxLayout& l = box.layout();
  EXPECT_EQ(h.Attr(l.row, l.column), 0x77);            // window text
  EXPECT_EQ(h.Attr(l.row - 1, l.column), 0x7F);        // frame
  EXPECT_EQ(h.Attr(l.textTop, l.textLeft + 2), 0x30);  // line
  EXPECT_EQ(box.dialogColors()[tk::DialogColorSet::kButtonShadow], (tk::ColorPair{0x70, 0x70}));
  box.Done();

  box.Init(0, 0, 0, "", 0);
  box.SetColorScheme(3);
  box.AddLine("Fehler");
  box.AddColoredLine("bunt", 0x1F, 255);
  // 255 means no colour of its own, so this line falls back to the scheme's 0x4E, while the line
  // before it keeps its 0x1F.
  box.AddColoredLine("Zeilenfarbe", 255, 255);
  box.Show();
  EXPECT_EQ(h.Attr(box.layout().row, box.layout().column), 0x4E);
  EXPECT_EQ(h.Attr(box.layout().textTop, box.layout().textLeft), 0x4E);
  EXPECT_EQ(h.Attr(box.layout().textTop + 1, box.layout().textLeft), 0x1F);
  EXPECT_EQ(h.Attr(box.layout().textTop + 2, box.layout().textLeft), 0x4E);
  EXPECT_EQ(box.dialogColors()[tk::DialogColorSet::kButtonShadow].color, 0x40);
  box.Done();

  box.Init(0, 0, 0, "", 0);
  // With 255 as the second value, the first one fills both halves of the pair.
  box.SetTextColor(0x70, 255);
  EXPECT_EQ(box.colors()[tk::ColorSet::kWindowText], (tk::ColorPair{0x70, 0x70}));
  EXPECT_EQ(box.colors()[tk::ColorSet::kPrompt], (tk::ColorPair{0x70, 0x70}));
  box.SetTextColor(0x1E, 0x0F);
  EXPECT_EQ(box.colors()[tk::ColorSet::kWindowText], (tk::ColorPair{0x1E, 0x0F}));
  // The button shadow keeps only the background half of each text attribute: 0x1E gives 0x10 and
  // 0x0F gives 0x00.
  EXPECT_EQ(box.dialogColors()[tk::DialogColorSet::kButtonShadow], (tk::ColorPair{0x10, 0x00}));
}

TEST_F(MessageBoxTest, ShownAtAGivenPlaceWithoutCloseBoxAndLinesAddedLater) {
  // Column 22 and row 10 are the first cell of the interior, with the frame at 21 and 9. The
  // longest text has 30 characters, so the width is 30 + 4 + 6 = 40 and the last column 61. Three
  // lines plus three rows for the button make rows 10 to 15.
  box.Init(22, 10, 0, " Uhrzeit - Datum ", 0);
  box.HideCloseBox();
  box.SetTextColor(0x70, 0x70);
  box.AddLine(" ");
  box.AddLine("Zeit  : ");
  box.AddLine("Datum :                       ");
  box.Show();
  const BoxLayout& l = box.layout();
  EXPECT_EQ(l.column, 22);
  EXPECT_EQ(l.rightColumn, 61);
  EXPECT_EQ(l.row, 10);
  EXPECT_EQ(l.bottomRow, 15);
  EXPECT_EQ(h.Text(11, 27, 8), "Zeit  : ");
  EXPECT_EQ(h.Text(12, 27, 7), "Datum :");
  EXPECT_EQ(h.Text(9, 21, 5), "┌────");
  box.AddLine("später");
  EXPECT_EQ(box.LineCount(), 4);
  Type(key::kEsc);
  EXPECT_EQ(box.Run(), 4);
}

// The painted picture outlasts Done, where a box that was shown gives the old screen back; so the
// cells are read after Done.
TEST_F(MessageBoxTest, PaintLeavesAPlainFramedPictureWithoutButtons) {
  box.Init(0, 0, 0, " Bericht ", 0);
  box.AddLine("eins");
  box.AddLine("zwei");
  box.Paint();
  box.Done();
  // Interior 34..47 × 11..15: the frame runs from row 10 to row 14, the lines stand where the
  // box would show them, and nothing is drawn below or beside the frame.
  EXPECT_EQ(h.Text(10, 34, 14), "╔═ Bericht ══╗");
  EXPECT_EQ(h.Text(11, 34, 14), "║    eins    ║");
  EXPECT_EQ(h.Text(12, 34, 14), "║    zwei    ║");
  EXPECT_EQ(h.Text(13, 34, 14), "║            ║");
  EXPECT_EQ(h.Text(14, 34, 14), "╚════════════╝");
  EXPECT_EQ(h.Attr(13, 40), 0x77);
  EXPECT_EQ(h.Attr(11, 48), 0x07);
  EXPECT_EQ(h.Attr(15, 36), 0x07);
  EXPECT_EQ(h.pc.video().window().right, 79);
}

TEST_F(MessageBoxTest, AWindowThatCannotOpenIsReportedAndNeverUsed) {
  // From column 60 the box would need 40 + 4 + 6 = 50 columns and reach column 109, beyond the 80
  // of the screen.
  box.Init(60, 0, 0, "", 0);
  box.AddLine(std::string(40, 'x'));
  EXPECT_EQ(box.Run(), 5);
  EXPECT_TRUE(box.failed());
  EXPECT_EQ(h.Text(1, 1, 15), "DIALTEXT ERROR!");
  EXPECT_EQ(h.Text(2, 1, 14), "InitStatus : 1");
  EXPECT_EQ(h.Text(3, 1, 14), "RawError   : 1");
  EXPECT_EQ(h.Attr(10, 10), 0x0F);
  // Calls on a failed box must do no harm, and a second Run has to return 5 again.
  box.Show();
  box.Erase();
  EXPECT_EQ(box.Run(), 5);
  box.Done();

  // Buttons that do not fit leave the dialog in an error state: the same report.
  box.Init(0, 0, 0, "", 0);
  box.AddLine("x");
  for (int i = 0; i < 5; ++i) box.AddButton(" &Knopf ", 0, static_cast<uint8_t>(201 + i));
  EXPECT_EQ(box.Run(), 5);
  EXPECT_EQ(h.Text(2, 1, 14), "InitStatus : 2");
  EXPECT_EQ(h.Text(3, 1, 14), "RawError   : 0");
}

}  // namespace
}  // namespace vk::dialogs
