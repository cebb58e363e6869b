/*
 * Draws small screens on a pc::Video, turns them into terminal bytes with FinalScreenBytes and
 * plays those into a MiniTerminal, whose cells, cursor and colours can be read back. The first
 * test runs a table of screens and checks text and final cursor; the second renders one screen at
 * three colour depths and compares the colours cell by cell.
 */
#include "host/terminal/final_screen.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "codepage/cp437.h"
#include "host/mini_terminal.h"

namespace vk::host {
namespace {

constexpr uint8_t kYellow = 0x0E;
constexpr uint8_t kBox = 0x70;

// Counts cells, not bytes: a glyph may take several bytes in the UTF-8 result. The cells lie row
// after row, so a count running past the right edge would go on in the next row.
std::string Text(const MiniTerminal& term, int row, int col, int count) {
  std::string out;
  for (int c = col; c < col + count; ++c)
    codepage::AppendUtf8(out, term.cells[static_cast<size_t>(row * term.cols + c)].glyph);
  return out;
}

TEST(FinalScreen, TheShellGoesOnWhereTheDosCursorStands) {
  struct Case {
    const char* name;
    std::function<void(pc::Video&)> screen;
    int cursorRow, cursorCol;  // where the terminal's cursor ends, 0-based
    struct Shown {
      int row, col;
      const char* text;
    } shown[2];
  };
  const Case cases[] = {
      {"the exit text: the prompt on the row below, no blank line between",
       [](pc::Video& v) {
         v.SetTextAttr(kYellow);
         v.Teletype("VESKARO  Ver 3.80/C1-1193\r\n"_cp);
         v.SetTextAttr(0x07);
       },
       1,
       0,
       {{0, 0, "VESKARO  Ver 3.80/C1-1193"}, {1, 0, " "}}},
      {"a status report left on the screen, the cursor put on row 17 below it",
       [](pc::Video& v) {
         // Fill takes top, left, bottom and right with both corners included, so (15, 62), checked
         // below, is the last cell of the box.
         v.Fill(8, 16, 15, 62, pc::Cell{' ', kBox});
         v.PutChar(9, 20, 'G', kBox);
         v.SetCursor(16, 0);
       },
       16,
       0,
       {{9, 16, "    G"}, {15, 62, " "}}},
      {"a line the program did not end",
       [](pc::Video& v) { v.Teletype("C:\\>"_cp); },
       0,
       4,
       {{0, 0, "C:\\>"}, {0, 4, " "}}},
      {"text right of the cursor and below it is there too, the cursor goes back",
       [](pc::Video& v) {
         v.PutChar(2, 10, 'x', 0x07);
         v.PutChar(5, 0, 'y', kBox);
         v.SetCursor(2, 3);
       },
       2,
       3,
       {{2, 10, "x"}, {5, 0, "y"}}},
  };
  const Terminfo terminfo = *Terminfo::Load("xterm-256color");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pc::Video video(pc::Adapter::kVga);
    c.screen(video);
    // The shell's last line stands at the top of a terminal that has a few rows more.
    MiniTerminal term(30, 80);
    const std::string bytes =
        FinalScreenBytes(video, terminfo, ColorDepth::k16, AllGlyphFamilies());
    term.Feed(bytes);
    EXPECT_EQ(term.row, c.cursorRow) << bytes;
    EXPECT_EQ(term.col, c.cursorCol) << bytes;
    for (const auto& shown : c.shown) {
      const std::string text = shown.text;
      // The expected text is UTF-8, but Text wants cells. Code page 437 has one byte per cell, so
      // the size after conversion is the cell count, 25 for the exit text.
      EXPECT_EQ(Text(term, shown.row, shown.col, static_cast<int>(codepage::Cp437(text).size())),
                text)
          << shown.row << "," << shown.col;
    }
    // An empty sgr means no colour is still in force after the last byte, even when the last thing
    // drawn was coloured.
    EXPECT_EQ(term.sgr, "") << "the shell goes on in the terminal's own colours";
  }
}

TEST(FinalScreen, KeepsTheDosColoursButTheShellKeepsItsOwn) {
  const Terminfo terminfo = *Terminfo::Load("xterm-256color");
  pc::Video video(pc::Adapter::kVga);
  video.PutChar(0, 2, 'A', 0x07);
  video.SetTextAttr(kYellow);
  video.SetCursor(0, 4);
  // Seven characters from column 4 fill columns 4 to 10, hence the checks at 10 and 11 below; the
  // line end then takes the cursor to row 1.
  video.Teletype("VESKARO\r\n"_cp);
  video.PutChar(3, 5, ' ', 0x1F);  // a coloured blank still shows

  struct Case {
    ColorDepth depth;
    const char* yellow;
    const char* blue;
  };
  // The 256-colour values are entries of the colour cube: 227 = 16 + 5*36 + 5*6 + 1 is the nearest
  // to 255,255,85, and 19 = 16 + 3 the nearest to 0,0,170.
  const Case cases[] = {
      {ColorDepth::k16, "[93][40]", "[97][44]"},
      {ColorDepth::k256, "[38;5;227][48;5;16]", "[38;5;231][48;5;19]"},
      {ColorDepth::kTrueColor, "[38;2;255;255;85][48;2;0;0;0]", "[38;2;255;255;255][48;2;0;0;170]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.depth));
    MiniTerminal term(25, 80);
    term.Feed(FinalScreenBytes(video, terminfo, c.depth, AllGlyphFamilies()));
    EXPECT_EQ(term.SgrAt(0, 4), c.yellow) << "the exit text in attribute 14";
    EXPECT_EQ(term.SgrAt(0, 10), c.yellow);
    EXPECT_EQ(term.SgrAt(0, 2), "") << "plain cells in the terminal's colours";
    EXPECT_EQ(term.SgrAt(0, 0), "");
    EXPECT_EQ(term.SgrAt(0, 11), "") << "the yellow ends with the text";
    EXPECT_EQ(term.SgrAt(3, 5), c.blue);
    // The coloured blank on row 3 has to be drawn, yet the cursor must come back up to row 1.
    EXPECT_EQ(term.row, 1);
  }
}

}  // namespace
}  // namespace vk::host
