// The hexadecimal display: the row layout, 8 or 16 bytes a row, the 7-bit character column,
// offsets past 4 GB, and the toggle that keeps the place.
#include <fstream>
#include <string>

#include "viewer_fixture.h"

namespace vk::viewer::test {
namespace {

using host::AttrAt;
using host::TextAt;

TEST_F(ViewerTest, ATenByteFileShowsOneSixteenByteRowInTheStandardWindow) {
  Keys({key::kAltH});
  const std::size_t look = Look();
  ViewFileWith("0123456789");
  const pc::Video& v = Seen(look);
  // Offset, three blanks, ten pairs, six empty places, the characters from column 60; the
  // area shows columns 1..69 of the 75-column row.
  EXPECT_EQ(AreaRow(v, 1),
            "000000   30 31 32 33 34 35 36 37 38 39" + std::string(21, ' ') + "0123456789");
  EXPECT_EQ(AreaRow(v, 2), Padded(""));
}

TEST_F(ViewerTest, RowsOfEightBytesInAnAreaOfAtMostFiftyColumnsForFilesUpTo524280Bytes) {
  const struct {
    uint64_t size;
    std::string secondRow;
  } cases[] = {
      {524280, "00008  00 00 00 00 00 00 00 00  ........"},
      {524281, "000010   00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00   "},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.size);
    c.FileOfSize("Z.BIN", k.size);
    // The resize handle dragged 19 columns left: the area is 50 columns wide.
    Drag(22, 75, 22, 56);
    Keys({key::kCtrlQ, Letter('h'), key::kAltH});
    const std::size_t look = Look();
    Keys({key::kEsc});
    View("C:\\Z.BIN");
    const pc::Video& v = Seen(look);
    EXPECT_EQ(TextAt(v, 22, 56, 1), "≥");
    EXPECT_EQ(AreaRow(v, 2, 50), Padded(k.secondRow, 50));
  }
}

TEST_F(ViewerTest, TheCharacterColumnShowsGlyphsOrWith7BitDisplayDotsOutsideThePrintables) {
  Keys({key::kAltH});
  const std::size_t glyphs = Look();
  Keys({key::kCtrlQ, Letter('H')});
  const std::size_t sevenBit = Look();
  ViewFileWith("\x84\x41\x09\x7F\xC1 ");
  EXPECT_EQ(AreaRow(Seen(glyphs), 1).substr(0, 69),
            "000000   84 41 09 7F C1 20" + std::string(33, ' ') + "\x84\x41\x09\x7F\xC1 " +
                std::string(4, ' '));
  EXPECT_EQ(AreaRow(Seen(sevenBit), 1).substr(59, 6), ".A..A ");
  EXPECT_EQ(AreaRow(Seen(sevenBit), 1).substr(0, 26), "000000   84 41 09 7F C1 20");
}

TEST_F(ViewerTest, OffsetsPastFourGigabytesShowTheirLow24BitsAndScrollingStaysExact) {
  const uint64_t size = uint64_t{5} << 30;
  const std::string path = c.FileOfSize("HUGE.BIN", size);
  {
    // Sixteen short lines first: the text display it opens in needs no scan through the zeros.
    std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
    f.write(Repeat("\r\n", 16).data(), 32);
    f.seekp(static_cast<std::streamoff>(0x100000010));
    f.write("HELLO", 5);
  }
  Keys({key::kAltH, key::kCtrlPgDn});
  const std::size_t end = Look();
  // Row 0x10000002 (counted from 1) starts at 0x100000010.
  Keys({key::kCtrlJ, Letter('L')});
  const std::size_t prompt = Look();
  Keys({key::kCtrlY});
  Type("268435458");
  Keys({key::kEnter});
  const std::size_t there = Look();
  Keys({key::kUp, key::kUp});
  const std::size_t before = Look();
  Keys({key::kEsc});
  View("C:\\HUGE.BIN");

  EXPECT_EQ(AreaRow(Seen(end), 17).substr(0, 12), "FFFFF0   00 ");  // 0x13FFFFFF0
  EXPECT_EQ(AreaRow(Seen(end), 1).substr(0, 6), "FFFEF0");          // 16 rows above it
  EXPECT_EQ(TextAt(Seen(prompt), 12, 29, 23), "Zeilennummer: 335544304");
  EXPECT_EQ(AreaRow(Seen(there), 1).substr(0, 24), "000010   48 45 4C 4C 4F ");
  EXPECT_EQ(AreaRow(Seen(there), 1).substr(59, 5), "HELLO");
  EXPECT_EQ(AreaRow(Seen(before), 1).substr(0, 6), "FFFFF0");  // 0xFFFFFFF0
  EXPECT_EQ(AreaRow(Seen(before), 2).substr(0, 6), "000000");  // 0x100000000
}

TEST_F(ViewerTest, TheToggleKeepsThePlaceAndClearsMarkersAndBlock) {
  // Five lines down, a marker and a block on the top line, then to hex and back.
  Keys({key::kDown, key::kDown, key::kDown, key::kDown, key::kDown, key::kCtrlK, Letter('0'),
        key::kF7, key::kF8});
  const std::size_t marked = Look();
  Keys({key::kAltH});
  const std::size_t hex = Look();
  Keys({key::kBackspace});
  const std::size_t text = Look();
  ViewFileWith(NumberedLines(40));
  EXPECT_EQ(AreaRow(Seen(marked), 1), Padded("0LINE0006"));
  EXPECT_EQ(AttrAt(Seen(marked), kAreaTop, kAreaLeft), 0x1F);      // the marker's digit
  EXPECT_EQ(AttrAt(Seen(marked), kAreaTop, kAreaLeft + 1), 0x1E);  // the block
  // Byte 50 lies in the row from 48 (0x30); going back, it lies in line 5.
  EXPECT_EQ(AreaRow(Seen(hex), 1).substr(0, 9), "000030   ");
  EXPECT_EQ(AttrAt(Seen(hex), kAreaTop, kAreaLeft), 0x30);
  EXPECT_EQ(AreaRow(Seen(text), 1), Padded("LINE0005"));
  EXPECT_EQ(AreaRow(Seen(text), 2), Padded("LINE0006"));
  EXPECT_EQ(AttrAt(Seen(text), kAreaTop + 1, kAreaLeft), 0x30);
}

}  // namespace
}  // namespace vk::viewer::test
