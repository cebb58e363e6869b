// The viewer's window and its text display, as the screen shows them.
#include <string>

#include "viewer_fixture.h"

namespace vk::viewer::test {
namespace {

using host::AttrAt;
using host::TextAt;

TEST_F(ViewerTest, TheWindowHasItsFrameTitleCloseBoxHandleAndBothScrollBars) {
  const std::size_t look = Look();
  ViewFileWith("Erste Zeile\r\nZweite Zeile\r\n");
  const pc::Video& v = Seen(look);
  // Outer corners 5, 4, 75, 22; the title centred in the 69 columns between the corners.
  EXPECT_EQ(TextAt(v, 4, 5, 71),
            "╔═[■]" + Repeat("═", 15) + " <F1> Hilfe    Datei: C:\\A.TXT " + Repeat("═", 19) + "╗");
  EXPECT_EQ(TextAt(v, 5, 5, 1), "║");
  EXPECT_EQ(TextAt(v, 5, 6, 12), "Erste Zeile ");
  EXPECT_EQ(TextAt(v, 6, 6, 12), "Zweite Zeile");
  // The vertical bar from one below the top corner to one above the bottom corner.
  std::string vertical;
  for (int row = 5; row <= 21; ++row) vertical += TextAt(v, row, 75, 1);
  EXPECT_EQ(vertical, "▲↕" + Repeat("▒", 14) + "▼");
  // The horizontal one from 17 cells right of the bottom-left corner; the handle in the corner.
  EXPECT_EQ(TextAt(v, 22, 5, 71), "╚" + Repeat("═", 16) + "◄↔" + Repeat("▒", 50) + "►≥");
  EXPECT_EQ(AttrAt(v, 5, 6), 0x30);    // window text
  EXPECT_EQ(AttrAt(v, 4, 5), 0x3F);    // frame
  EXPECT_EQ(AttrAt(v, 4, 7), 0x3F);    // "[" of the close box
  EXPECT_EQ(AttrAt(v, 4, 8), 0x3E);    // its square, in the title pair
  EXPECT_EQ(AttrAt(v, 4, 30), 0x3E);   // the title
  EXPECT_EQ(AttrAt(v, 22, 75), 0x3E);  // "≥" in the title pair
  EXPECT_EQ(AttrAt(v, 6, 75), 0x13);   // scroll bars
  EXPECT_EQ(AttrAt(v, 22, 23), 0x13);
  EXPECT_EQ(AttrAt(v, 23, 7), 0x08);  // the shadow
  // Closing puts back what lay beneath.
  EXPECT_EQ(TextAt(pc.video(), 4, 5, 3), "   ");
}

TEST_F(ViewerTest, TextRowsFollowTheLineBreaksTabStopsAndShowEveryOtherByteAsItsGlyph) {
  std::string controls;
  for (int b = 0; b < 0x20; ++b)
    if (b != 0x09 && b != 0x0D && b != 0x1A) controls.push_back(static_cast<char>(b));
  const struct {
    const char* name;
    std::string content;
    std::vector<std::string> rows;  // from the top, the rest of the area blank
  } cases[] = {
      {"CR LF", "Eins\r\nZwei\r\n", {"Eins", "Zwei"}},
      {"lone LF", "A\nB\nC", {"A\nB\nC"}},
      {"CR alone", "A\rB", {"A", "B"}},
      {"TAB at column 1", "\tX", {"        X"}},
      {"TAB at column 8", "1234567\tX\t\tY", {"1234567 X               Y"}},
      {"Ctrl-Z and the text after it",
       "AB\x1A"
       "CD\r\nEF",
       {"AB CD", "EF"}},
      {"control bytes", controls, {controls}},
      {"high bytes", "\x84\x94\x81\xE1\xFE", {"\x84\x94\x81\xE1\xFE"}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    const std::size_t look = Look();
    ViewFileWith(k.content);
    for (int r = 1; r <= 17; ++r) {
      const std::size_t i = static_cast<std::size_t>(r - 1);
      EXPECT_EQ(AreaRow(Seen(look), r), Padded(i < k.rows.size() ? k.rows[i] : "")) << "row " << r;
    }
  }
}

TEST_F(ViewerTest, SevenBitDisplayShowsTheLowSevenBitsButBreaksOnlyOnTheRealBytes) {
  const struct {
    const char* name;
    std::string content;
    std::vector<std::string> rows;  // with 7-bit display on, from the top
  } cases[] = {
      {"89 hex is the glyph of 09 hex, not a TAB",
       "A\x89"
       "B\tC",
       {"A\x09"
        "B     C"}},
      {"9A hex is the glyph of 1A hex, not the blank of Ctrl-Z",
       "A\x9A"
       "B\x1A"
       "C",
       {"A\x1A"
        "B C"}},
      // Nor is the LF after it part of a line break.
      {"8D hex is the glyph of 0D hex and ends no line",
       "A\x8D\nB\r\nC",
       {"A\x0D\x0A"
        "B",
        "C"}},
      {"other high bytes",
       "\x84\xC1\xFF",
       {"\x04"
        "A\x7F"}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    Keys({key::kCtrlQ, Letter('h')});
    const std::size_t look = Look();
    ViewFileWith(k.content);
    for (int r = 1; r <= 3; ++r) {
      const std::size_t i = static_cast<std::size_t>(r - 1);
      EXPECT_EQ(AreaRow(Seen(look), r), Padded(i < k.rows.size() ? k.rows[i] : "")) << "row " << r;
    }
  }
}

struct MonochromeViewerTest : ViewerTest {
  MonochromeViewerTest() : ViewerTest({}, pc::Adapter::kMda) {}
};

TEST_F(MonochromeViewerTest, TheMarkedBlockIsShownInF0Hex) {
  Keys({key::kF7, key::kF8});
  const std::size_t look = Look();
  ViewFileWith("Block\r\nText\r\n");
  EXPECT_EQ(AttrAt(Seen(look), kAreaTop, kAreaLeft), 0xF0);
  EXPECT_EQ(AttrAt(Seen(look), kAreaTop + 1, kAreaLeft), 0x70);
  EXPECT_EQ(AttrAt(Seen(look), 4, 5), 0x70);  // the frame
}

}  // namespace
}  // namespace vk::viewer::test
