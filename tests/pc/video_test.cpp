#include "pc/video.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/consoles/screen_text.h"

namespace vk::pc {
namespace {

using host::RowText;

const std::vector<uint8_t> kFont14(256 * 14, 0x18);

std::string Trimmed(const Video& video, int row) {
  std::string text = RowText(video, row);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

TEST(Video, AUserFontSetsTheRowCountFromItsHeight) {
  struct Case {
    Adapter adapter;
    uint8_t height;
    bool recalc;
    bool loads;
    int rows;
  };
  const Case cases[] = {
      {Adapter::kVga, 14, true, true, 28},  {Adapter::kEga, 14, true, true, 25},
      {Adapter::kVga, 16, true, true, 25},  {Adapter::kVga, 8, true, true, 50},
      {Adapter::kEga, 8, true, true, 43},   {Adapter::kVga, 14, false, true, 25},
      {Adapter::kCga, 14, true, false, 25}, {Adapter::kMda, 14, true, false, 25},
      {Adapter::kVga, 0, true, false, 25},
  };
  for (const Case& c : cases) {
    Video video(c.adapter);
    std::vector<uint8_t> glyphs(256 * 32, 0x18);
    EXPECT_EQ(video.LoadUserFont(0, c.height, 256, 0, c.recalc, glyphs.data()), c.loads)
        << AdapterName(c.adapter) << " height " << int{c.height};
    EXPECT_EQ(video.rows(), c.rows) << AdapterName(c.adapter) << " height " << int{c.height};
    EXPECT_EQ(video.userFontLoaded(), c.loads);
  }
}

TEST(Video, AModeSetBringsBackTheBiosFontAnd25Rows) {
  Video video(Adapter::kVga);
  const uint64_t biosFont = video.fontGeneration();
  ASSERT_TRUE(video.LoadUserFont(0, 14, 256, 0, true, kFont14.data()));
  EXPECT_NE(video.fontGeneration(), biosFont) << "a load is a new font";
  const uint64_t userFont = video.fontGeneration();
  EXPECT_EQ(video.Glyph('A')[0], 0x18);
  EXPECT_EQ(video.charHeight(), 14);
  video.SetBlink(false);
  video.PutChar(27, 5, 'x', 0x1F);
  video.SetCursor(27, 5);
  video.SetCursorShape(CursorShape::kHidden);

  EXPECT_EQ(video.fontGeneration(), userFont) << "cells, cursor and blinking are no font";

  video.SetMode(Video::kModeColor80);
  EXPECT_NE(video.fontGeneration(), userFont) << "the BIOS font is back";
  EXPECT_EQ(video.rows(), 25);
  EXPECT_FALSE(video.userFontLoaded());
  EXPECT_EQ(video.charHeight(), 16);
  EXPECT_TRUE(video.blink());
  EXPECT_EQ(video.cursorRow(), 0);
  EXPECT_EQ(video.cursorColumn(), 0);
  EXPECT_EQ(video.cursorShape(), CursorShape::kNormal);
  EXPECT_EQ(video.window().bottom, 24);
  EXPECT_EQ(video.At(27, 5), (Cell{' ', 0x07})) << "off the screen now";

  // A font loaded again brings back the 28 rows, cleared by the mode set.
  ASSERT_TRUE(video.LoadUserFont(0, 14, 256, 0, true, kFont14.data()));
  EXPECT_EQ(video.rows(), 28);
  EXPECT_EQ(video.At(27, 5), (Cell{' ', 0x07}));
  EXPECT_EQ(video.window().bottom, 27);
}

TEST(Video, TheMonochromeAdapterStaysInItsMode) {
  Video video(Adapter::kMda);
  EXPECT_TRUE(video.IsMonochrome());
  video.SetMode(Video::kModeColor80);
  EXPECT_EQ(video.mode(), Video::kModeMono80);
  EXPECT_FALSE(video.CanLoadFonts());
}

TEST(Video, TeletypeWritesScrollsAndWrapsInsideTheWindow) {
  Video video(Adapter::kVga);
  video.Fill(0, 0, 24, 79, Cell{'.', 0x07});
  video.SetWindow(Video::Window{10, 20, 12, 29});  // rows 11..13, columns 21..30
  video.SetCursor(10, 20);
  video.SetTextAttr(0x1E);
  video.Teletype("eins\r\nzwei\r\ndrei\r\nvier");
  EXPECT_EQ(Trimmed(video, 11).substr(18, 14), "..zwei........");
  EXPECT_EQ(Trimmed(video, 12).substr(18, 14), "..drei........");
  EXPECT_EQ(Trimmed(video, 13).substr(18, 14), "..vier      ..");
  EXPECT_EQ(Trimmed(video, 10), std::string(80, '.')) << "above the window nothing moves";
  EXPECT_EQ(Trimmed(video, 14), std::string(80, '.')) << "below the window nothing moves";
  EXPECT_EQ(video.At(12, 25).attr, 0x1E) << "the new line is blank in the text attribute";
  EXPECT_EQ(video.cursorRow(), 12);
  EXPECT_EQ(video.cursorColumn(), 24);

  // A line longer than the window wraps; BS steps back, BEL only counts.
  video.Teletype("\r\n0123456789AB\b\bx\a");
  EXPECT_EQ(RowText(video, 12).substr(20, 10), "0123456789");
  EXPECT_EQ(RowText(video, 13).substr(20, 10), "xB        ");
  EXPECT_EQ(video.bells(), 1);
}

TEST(Video, TeletypeScrollsTheWholeScreenAtTheBottom) {
  Video video(Adapter::kVga);
  for (int i = 1; i <= 30; ++i) video.Teletype("Zeile " + std::to_string(i) + "\r\n");
  EXPECT_EQ(Trimmed(video, 1), "Zeile 7");
  EXPECT_EQ(Trimmed(video, 24), "Zeile 30");
  EXPECT_EQ(Trimmed(video, 25), "");
  EXPECT_EQ(video.cursorRow(), 24);
}

// A span of cells lands in its row; what would fall off the row's ends or the screen is left out.
TEST(Video, ASpanOfCellsIsCutAtTheEdges) {
  Video video(Adapter::kVga);
  std::vector<Cell> cells;
  for (const char c : std::string("ABCDEF")) cells.push_back(Cell{static_cast<uint8_t>(c), 0x1E});
  video.PutSpan(0, 10, cells.data(), 6);
  video.PutSpan(1, -2, cells.data(), 6);
  video.PutSpan(2, 77, cells.data(), 6);
  video.PutSpan(25, 0, cells.data(), 6);
  video.PutSpan(-1, 0, cells.data(), 6);
  EXPECT_EQ(Trimmed(video, 1), std::string(10, ' ') + "ABCDEF");
  EXPECT_EQ(Trimmed(video, 2), "CDEF");
  EXPECT_EQ(Trimmed(video, 3), std::string(77, ' ') + "ABC");
  EXPECT_EQ(video.At(0, 12).attr, 0x1E);
  EXPECT_EQ(video.At(0, 16).attr, 0x07);
}

}  // namespace
}  // namespace vk::pc
