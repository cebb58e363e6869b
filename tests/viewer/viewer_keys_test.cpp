// The viewer's keys: scrolling in both directions within their limits, End, going to a line,
// place markers, the block commands, tab expansion, and the keys that end the viewer.
#include <functional>
#include <string>
#include <vector>

#include "viewer_fixture.h"

namespace vk::viewer::test {
namespace {

using host::AttrAt;
using host::TextAt;

// The line as its columns would show it: "0123456789" over and over.
std::string Digits(int length) {
  std::string line;
  for (int i = 0; i < length; ++i) line.push_back(static_cast<char>('0' + i % 10));
  return line;
}

TEST_F(ViewerTest, TheHorizontalOffsetStaysWithin0And999) {
  const std::string line = Digits(1200);
  Keys({key::kLeft, key::kCtrlLeft});
  const std::size_t atZero = Look();
  Keys({key::kRight, key::kRight, key::kRight, key::kCtrlLeft});
  const std::size_t backToZero = Look();
  for (int i = 0; i < 101; ++i) Keys({key::kCtrlRight});
  const std::size_t atMost = Look();
  Keys({key::kRight, key::kCtrlF, key::kCtrlD});
  const std::size_t stillAtMost = Look();
  Keys({key::kCtrlS, key::kCtrlA});
  const std::size_t eleven = Look();
  Keys({key::kHome});
  const std::size_t home = Look();
  ViewFileWith(line);
  EXPECT_EQ(AreaRow(Seen(atZero), 1), line.substr(0, 69));
  EXPECT_EQ(AreaRow(Seen(backToZero), 1), line.substr(0, 69));
  EXPECT_EQ(AreaRow(Seen(atMost), 1), line.substr(999, 69));
  EXPECT_EQ(AreaRow(Seen(stillAtMost), 1), line.substr(999, 69));
  EXPECT_EQ(AreaRow(Seen(eleven), 1), line.substr(988, 69));
  EXPECT_EQ(AreaRow(Seen(home), 1), line.substr(0, 69));
  // The horizontal slider at the far right for 999.
  EXPECT_EQ(TextAt(Seen(atMost), 22, 73, 2), "↔►");
}

TEST_F(ViewerTest, EndBringsTheLongestVisibleLineEndToTheRightEdge) {
  std::string text = Digits(50) + "\r\n" + Digits(120) + "\r\n" + Digits(30) + "\r\n";
  for (int i = 0; i < 30; ++i) text += "\r\n";
  text += Digits(500);  // not visible: does not count
  Keys({key::kEnd});
  const std::size_t end = Look();
  Keys({key::kHome, key::kDown, key::kDown, key::kRight, key::kRight, key::kEnd});
  const std::size_t fits = Look();
  Keys({key::kCtrlPgDn, key::kCtrlQ, Letter('d')});
  const std::size_t longest = Look();
  ViewFileWith(text);
  EXPECT_EQ(AreaRow(Seen(end), 2), Digits(120).substr(51, 69));
  EXPECT_EQ(AreaRow(Seen(end), 1), Padded(""));  // the 50 columns are all left of the window
  // Every visible line fits: the offset stays where it was.
  EXPECT_EQ(AreaRow(Seen(fits), 1), Padded(Digits(30).substr(2)));
  EXPECT_EQ(AreaRow(Seen(longest), 17), Digits(500).substr(431, 69));
}

TEST_F(ViewerTest, PagesAndTheEndsOfTheFileCarryTheLineNumber) {
  // The go-to prompt shows the top line's number.
  const auto lookAtNumber = [&](std::initializer_list<pc::KeyCode> keys) {
    Keys(keys);
    Keys({key::kCtrlJ, Letter('l')});
    const std::size_t look = Look();
    Keys({key::kEsc});
    return look;
  };
  const std::size_t start = lookAtNumber({});
  const std::size_t pageDown = lookAtNumber({key::kPgDn, key::kCtrlC});
  const std::size_t lineMoves = lookAtNumber({key::kDown, key::kCtrlX, key::kCtrlZ, key::kUp});
  const std::size_t end = lookAtNumber({key::kCtrlPgDn});
  const std::size_t pageUp = lookAtNumber({key::kPgUp, key::kCtrlR, key::kCtrlE, key::kCtrlW});
  const std::size_t top = lookAtNumber({key::kCtrlQ, Letter('R')});
  const std::size_t endAgain = lookAtNumber({key::kCtrlQ, Letter('C'), key::kDown, key::kDown});
  ViewFileWith(NumberedLines(100));

  const auto number = [&](std::size_t look) { return TextAt(Seen(look), 12, 44, 6); };
  EXPECT_EQ(number(start), "1     ");
  EXPECT_EQ(number(pageDown), "33    ");
  EXPECT_EQ(number(lineMoves), "35    ");
  EXPECT_EQ(number(end), "84    ");
  EXPECT_EQ(AreaRow(Seen(end), 17), Padded("LINE0100"));
  EXPECT_EQ(number(pageUp), "50    ");
  EXPECT_EQ(AreaRow(Seen(pageUp), 1), Padded("LINE0050"));
  EXPECT_EQ(number(top), "1     ");
  EXPECT_EQ(number(endAgain), "86    ");
  EXPECT_EQ(AreaRow(Seen(endAgain), 15), Padded("LINE0100"));
}

TEST_F(ViewerTest, GoToLineAsksAgainAfterAnInvalidNumber) {
  Keys({key::kCtrlJ, Letter('L')});
  const std::size_t prompt = Look();
  Keys({Letter('0'), key::kEnter});
  const std::size_t zero = Look();
  Keys({key::kEnter});  // the error box
  const std::size_t again = Look();
  Keys({key::kCtrlY, Letter('x'), key::kEnter, key::kEnter});
  const std::size_t afterX = Look();
  Keys({key::kCtrlY, Letter('4'), Letter('2'), key::kEnter});
  const std::size_t there = Look();
  Keys({key::kCtrlJ, Letter('L'), Letter('7'), key::kEsc});
  const std::size_t cancelled = Look();
  Keys({key::kCtrlJ, Letter('L'), Letter('9'), Letter('9'), Letter('9'), key::kEnter});
  const std::size_t beyond = Look();
  ViewFileWith(NumberedLines(60));

  // w = 6 + 14 + 6 = 26, x = 40 - 13: the frame 27..53, rows 10..14; the prompt from x + 3.
  const pc::Video& p = Seen(prompt);
  EXPECT_EQ(TextAt(p, 10, 27, 27), "╔" + Repeat("═", 25) + "╗");
  EXPECT_EQ(TextAt(p, 12, 27, 27), "║  Zeilennummer: 1        ║");
  EXPECT_EQ(TextAt(p, 14, 27, 27), "╚" + Repeat("═", 25) + "╝");
  EXPECT_EQ(AttrAt(p, 12, 30), 0x70);
  EXPECT_EQ(AttrAt(p, 10, 27), 0x7F);
  EXPECT_EQ(AttrAt(p, 12, 44), 0x1E);  // the answer shows preselected
  EXPECT_TRUE(host::ScreenContains(Seen(zero), "Unzulässige Zahl"));
  EXPECT_TRUE(host::ScreenContains(Seen(again), "Zeilennummer: 0"));
  EXPECT_TRUE(host::ScreenContains(Seen(afterX), "Zeilennummer: x"));
  EXPECT_EQ(AreaRow(Seen(there), 1), Padded("LINE0042"));
  EXPECT_EQ(AreaRow(Seen(cancelled), 1), Padded("LINE0042"));
  EXPECT_EQ(AreaRow(Seen(beyond), 1), Padded("LINE0060"));
}

TEST_F(ViewerTest, PlaceMarkersShowTheirDigitAndTakeTheViewBack) {
  Keys({key::kDown, key::kDown, key::kCtrlK, Letter('1')});
  const std::size_t set = Look();
  Keys({key::kDown, key::kCtrlK, Letter('3')});
  const std::size_t second = Look();
  Keys({key::kCtrlPgDn, key::kCtrlQ, Letter('1')});
  const std::size_t back = Look();
  Keys({key::kCtrlK, Letter('1'), key::kCtrlQ, Letter('3'), key::kCtrlQ, Letter('1')});
  const std::size_t cleared = Look();
  ViewFileWith(NumberedLines(50));
  EXPECT_EQ(AreaRow(Seen(set), 1), Padded("1LINE0003"));
  EXPECT_EQ(AreaRow(Seen(set), 2), Padded("LINE0004"));
  EXPECT_EQ(AttrAt(Seen(set), kAreaTop, kAreaLeft), 0x1F);
  EXPECT_EQ(AttrAt(Seen(set), kAreaTop, kAreaLeft + 1), 0x30);
  EXPECT_EQ(AreaRow(Seen(second), 1), Padded("3LINE0004"));
  EXPECT_EQ(AreaRow(Seen(back), 1), Padded("1LINE0003"));
  EXPECT_EQ(AreaRow(Seen(back), 2), Padded("3LINE0004"));
  // Marker 1 cleared: Ctrl Q 1 stays on marker 3's line.
  EXPECT_EQ(AreaRow(Seen(cleared), 1), Padded("3LINE0004"));
}

TEST_F(ViewerTest, TheBlockRunsFromItsBeginToItsEndAndTheViewGoesToEither) {
  Keys({key::kDown, key::kDown, key::kF7, key::kPgDn, key::kCtrlB, Letter('k')});
  const std::size_t marked = Look();
  Keys({key::kCtrlQ, Letter('b')});
  const std::size_t atBegin = Look();
  Keys({key::kCtrlQ, Letter('k')});
  const std::size_t atEnd = Look();
  Keys({key::kCtrlK, Letter('h')});
  const std::size_t hidden = Look();
  ViewFileWith(NumberedLines(60));
  // From line 3 to the end of the bottom line after one page: lines 3..35.
  EXPECT_EQ(AttrAt(Seen(marked), kAreaTop, kAreaLeft), 0x1E);
  EXPECT_EQ(AttrAt(Seen(marked), kAreaTop + 16, kAreaLeft), 0x1E);
  EXPECT_EQ(AreaRow(Seen(atBegin), 1), Padded("LINE0003"));
  EXPECT_EQ(AttrAt(Seen(atBegin), kAreaTop, kAreaLeft), 0x1E);
  EXPECT_EQ(AreaRow(Seen(atEnd), 1), Padded("LINE0036"));
  EXPECT_EQ(AttrAt(Seen(atEnd), kAreaTop, kAreaLeft), 0x30);
  EXPECT_EQ(AttrAt(Seen(hidden), kAreaTop, kAreaLeft), 0x30);
}

TEST_F(ViewerTest, TabExpansionCanBeSwitchedOffAndTheFileNameKeysDoNothing) {
  Keys({key::kCtrlQ, Letter('t')});
  const std::size_t raw = Look();
  Keys({key::kF3, key::kCtrlK, Letter('n'), key::kCtrlK, Letter('w')});
  const std::size_t nothing = Look();
  ViewFileWith("\tX");
  EXPECT_EQ(AreaRow(Seen(raw), 1), Padded("\tX"));
  EXPECT_EQ(AreaRow(Seen(nothing), 1), Padded("\tX"));
  EXPECT_EQ(console.stepsLeft(), 0u);
}

TEST_F(ViewerTest, EscEnterTheRightButtonAndTheCloseBoxEndTheViewer) {
  c.File("A.TXT", "Text");
  const struct {
    const char* how;
    std::function<void()> script;
    std::size_t left;  // what the script still holds when the viewer has gone
  } ways[] = {
      {"Esc", [&] { Keys({key::kEsc}); }, 0},
      {"Enter", [&] { Keys({key::kEnter}); }, 0},
      {"close box", [&] { Click(4, 8); }, 0},
      {"right button", [&] { Click(10, 30, pc::kRightButton); }, 1},  // its release
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.how);
    const std::vector<pc::Cell> before = Cells();
    way.script();
    View("C:\\A.TXT");
    EXPECT_EQ(console.stepsLeft(), way.left);
    EXPECT_EQ(Cells(), before);
  }
}

}  // namespace
}  // namespace vk::viewer::test
