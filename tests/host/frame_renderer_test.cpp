/*
 * Checks what a FrameRenderer sends to the terminal as the DOS screen, font, mouse pointer and
 * cursor change. The Rig renders a frame from its video and mouse and feeds the bytes to a
 * MiniTerminal. The renderer sends differences against what it sent before, so the order of the
 * frames matters: a test often draws one frame to settle the picture, makes a change and then
 * looks at the bytes of the next. The terminal shows whether the picture is right, the bytes
 * whether too much was sent.
 */
#include "host/terminal/frame_renderer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "codepage/cp437.h"
#include "host/built_fonts.h"
#include "host/mini_terminal.h"

namespace vk::host {
namespace {

struct Rig {
  // Members are initialised in the order they are declared, so terminfo must stay above renderer,
  // whose constructor takes it.
  Terminfo terminfo;
  FrameRenderer renderer;
  pc::Video video;
  pc::Mouse mouse;
  MiniTerminal term;
  std::string last;

  explicit Rig(ColorDepth depth = ColorDepth::k16, int termRows = 25, int termCols = 80,
               pc::Adapter adapter = pc::Adapter::kVga)
      : terminfo(*Terminfo::Load("xterm-256color")),
        renderer(terminfo, depth, AllGlyphFamilies()),
        video(adapter),
        term(termRows, termCols) {}
  // Feeds each frame to the same terminal, which therefore holds the sum of the frames so far,
  // while last holds the newest bytes only.
  void Frame() {
    last = renderer.Render(video, mouse, term.rows, term.cols);
    term.Feed(last);
  }
  // Every visible cell of the terminal shows the video's glyph.
  void ExpectTerminalShowsVideo() {
    // Compares the rows both sides have. Glyphs come from GlyphOf, so look-alikes for the loaded
    // font are taken into account; columns past 80 must be blank. Colours are not compared, and a
    // visible mouse pointer would count as a difference.
    for (int r = 0; r < std::min(term.rows, video.rows()); ++r) {
      std::string expected;
      for (int c = 0; c < term.cols; ++c)
        codepage::AppendUtf8(expected, c < 80 ? renderer.GlyphOf(video.At(r, c).ch) : U' ');
      EXPECT_EQ(term.Row(r), expected) << "row " << r;
    }
  }
};

// The other tests dereference the loaded description at once; here its absence from the machine
// shows up as a plain failure.
TEST(FrameRenderer, TheTerminalDescriptionIsThere) {
  ASSERT_TRUE(Terminfo::Load("xterm-256color").has_value());
  EXPECT_FALSE(Terminfo::Load("no-such-terminal-here").has_value());
}

TEST(FrameRenderer, SendsOnlyTheCellsThatChanged) {
  Rig rig;
  rig.video.SetTextAttr(0x1E);
  rig.video.Teletype("Hallo Welt"_cp);
  rig.Frame();
  rig.ExpectTerminalShowsVideo();

  rig.Frame();
  EXPECT_EQ(rig.last, "") << "nothing changed, nothing is sent";

  rig.video.PutChar(10, 40, 'X', 0x1E);
  rig.Frame();
  rig.ExpectTerminalShowsVideo();
  // One move, one colour, one character; the cursor is hidden and shown around it.
  EXPECT_EQ(rig.last.find("Hallo"), std::string::npos);
  EXPECT_LT(rig.last.size(), 60u) << rig.last;
  // The video counts from 0 and the terminal's move sequence from 1: row 10, column 40 becomes
  // 11;41.
  EXPECT_NE(rig.last.find("\x1b[11;41H"), std::string::npos) << rig.last;

  // A burst of changes all over the screen still ends with the same picture.
  for (int i = 0; i < 500; ++i)
    rig.video.PutChar((i * 7) % 25, (i * 13) % 80, static_cast<uint8_t>(i % 256),
                      static_cast<uint8_t>(i * 31));
  // The steps 7 and 13 share no factor with 25 and 80, so positions repeat after 400 writes and
  // the last 100 of the 500 overwrite earlier ones. The frame has to show the final state of such
  // cells.
  rig.Frame();
  rig.ExpectTerminalShowsVideo();
}

TEST(FrameRenderer, ShowsTheCodePageGlyphsAndTheLookAlikesOfAFontsOwn) {
  Rig rig(ColorDepth::k16, 30, 80);
  const uint8_t codes[] = {0x01, 0x7F, 0xC4, 0xDB, 0x84, 0x9D, 0x00};
  auto write = [&] {
    for (int i = 0; i < 7; ++i) rig.video.PutChar(0, i, codes[i], 0x07);
  };
  write();
  rig.Frame();
  // The lengths given to substr are bytes: four glyphs of three bytes, two of two and one blank
  // make 17. With the three-byte Braille character in place of the yen sign it is 18.
  EXPECT_EQ(rig.term.Row(0).substr(0, 17), "☺⌂─█ä¥ ");
  LoadBuiltFont(rig.video, 3);  // the standard glyphs, 28 rows
  rig.Frame();
  EXPECT_EQ(rig.term.Row(0).substr(0, 17), "☺⌂─█ä¥ ");

  // The program's font draws an hourglass at 0x9D: the cell is sent again, though its bytes
  // stayed, and so is the mouse pointer showing that code; nothing else is.
  rig.video.PutChar(5, 0, 'x', 0x07);
  rig.mouse.SetPresent(true);
  rig.mouse.SetTextPointer(0x9D, 0x4F);
  rig.mouse.Report({pc::MouseEvent::Kind::kMove, 0, 3, 9});
  rig.mouse.Show();
  // Puts the x and the pointer on the terminal first, so that the bytes of the next frame come
  // from the font change alone.
  rig.Frame();
  LoadBuiltFont(rig.video, 5);
  rig.Frame();
  EXPECT_EQ(rig.term.Row(0).substr(0, 18), "☺⌂─█ä⣿ ");
  EXPECT_EQ(rig.term.Row(3).substr(9, 3), "⣿");
  EXPECT_EQ(rig.last.find(rig.terminfo.clearScreen), std::string::npos) << "no full redraw";
  EXPECT_EQ(rig.last.find('x'), std::string::npos) << rig.last;
  // The comparison below knows the video only, so the pointer has to be off the screen for it.
  rig.mouse.Hide();
  rig.Frame();
  rig.ExpectTerminalShowsVideo();
  rig.mouse.Show();

  LoadBuiltFont(rig.video, 3);
  rig.Frame();
  EXPECT_EQ(rig.term.Row(0).substr(0, 17), "☺⌂─█ä¥ ");
  EXPECT_EQ(rig.term.Row(3).substr(9, 2), "¥");
  // A mode set brings back the BIOS font, the code page's glyphs.
  LoadBuiltFont(rig.video, 5);
  rig.video.SetMode(pc::Video::kModeColor80);
  write();
  rig.Frame();
  EXPECT_EQ(rig.term.Row(0).substr(0, 17), "☺⌂─█ä¥ ");

  // A terminal that can show no picture characters keeps the code page's.
  Terminfo terminfo = *Terminfo::Load("xterm-256color");
  // An empty set of families leaves nothing to choose a look-alike from. This renderer has sent
  // nothing yet, so it gets a fresh terminal as well.
  FrameRenderer plain(terminfo, ColorDepth::k16, GlyphFamilies());
  LoadBuiltFont(rig.video, 5);
  write();
  MiniTerminal term(30, 80);
  term.Feed(plain.Render(rig.video, rig.mouse, 30, 80));
  EXPECT_EQ(term.Row(0).substr(0, 17), "☺⌂─█ä¥ ");
}

TEST(FrameRenderer, DrawsTheMousePointerOverTheCell) {
  Rig rig;
  rig.video.PutChar(4, 9, 'a', 0x07);
  rig.mouse.SetPresent(true);
  // The position is reported while the pointer is still hidden and must be kept for the later
  // Show.
  rig.mouse.Report({pc::MouseEvent::Kind::kMove, 0, 4, 9});
  rig.Frame();
  EXPECT_EQ(rig.term.Row(4).substr(9, 1), "a") << "a hidden pointer is not drawn";
  rig.mouse.Show();
  rig.Frame();
  EXPECT_EQ(rig.term.Row(4).substr(9, 3), "♦");
  EXPECT_EQ(rig.term.SgrAt(4, 9), "[97][41]") << "attribute 0x4F: bright white on red";
  rig.mouse.Report({pc::MouseEvent::Kind::kMove, 0, 5, 0});
  rig.Frame();
  EXPECT_EQ(rig.term.Row(4).substr(9, 1), "a") << "the cell comes back when the pointer leaves";
  EXPECT_EQ(rig.term.Row(5).substr(0, 3), "♦");
}

TEST(FrameRenderer, ColoursFollowTheDosToAnsiMap) {
  Rig rig;
  // The low four bits are the foreground, the next ones the background. DOS has blue as 1 and red
  // as 4, ANSI the other way round, so background 1 becomes 44 and foreground 4 becomes 31.
  rig.video.PutChar(0, 0, 'x', 0x1E);  // yellow on blue
  rig.video.PutChar(0, 1, 'x', 0x64);  // red on brown
  rig.video.PutChar(0, 2, 'x', 0xCE);  // blinking: bright red background once blinking is off
  rig.Frame();
  EXPECT_EQ(rig.term.SgrAt(0, 0), "[93][44]");
  EXPECT_EQ(rig.term.SgrAt(0, 1), "[31][43]");
  EXPECT_EQ(rig.term.SgrAt(0, 2), "[5][93][41]");
  // No cell changes here, only the meaning of bit 7. 0xCE was blink with background 4 (41) and is
  // now background 12 (101), so the cell has to be sent again.
  rig.video.SetBlink(false);
  rig.Frame();
  EXPECT_EQ(rig.term.SgrAt(0, 2), "[93][101]");

  Rig fixed(ColorDepth::k256);
  fixed.video.PutChar(0, 0, 'x', 0x1E);
  fixed.Frame();
  EXPECT_EQ(fixed.term.SgrAt(0, 0), "[38;5;227][48;5;19]") << "the palette's fixed entries";
  // Also where the description knows eight colours only: a real xterm as TERM=xterm.
  Terminfo plain = *Terminfo::Load("xterm");
  // With more colours in this description the case would prove nothing about a poor one.
  ASSERT_EQ(plain.colors(), 8);
  FrameRenderer renderer(plain, ColorDepth::k256, AllGlyphFamilies());
  MiniTerminal term(25, 80);
  term.Feed(renderer.Render(fixed.video, fixed.mouse, 25, 80));
  EXPECT_EQ(term.SgrAt(0, 0), "[38;5;227][48;5;19]");

  Rig rgb(ColorDepth::kTrueColor);
  rgb.video.PutChar(0, 0, 'x', 0x1E);
  rgb.Frame();
  EXPECT_EQ(rgb.term.SgrAt(0, 0), "[38;2;255;255;85][48;2;0;0;170]");
}

TEST(FrameRenderer, ASmallTerminalShowsWhatFitsAndAHint) {
  Rig rig(ColorDepth::k16, 20, 60);
  for (int r = 0; r < 25; ++r)
    rig.video.Fill(r, 0, r, 79, pc::Cell{static_cast<uint8_t>('A' + r), 0x07});
  rig.Frame();
  EXPECT_EQ(rig.term.Row(0), std::string(60, 'A'));
  // Row 18 holds 'A' + 18 = 'S' and is the last row of the picture; the terminal's row 19 goes to
  // the hint.
  EXPECT_EQ(rig.term.Row(18), std::string(60, 'S'));
  EXPECT_NE(rig.term.Row(19).find("Terminal zu klein: 60x20, nötig sind 80x25"), std::string::npos)
      << rig.term.Row(19);
  rig.video.PutChar(24, 79, '!', 0x07);
  // Row 5 is in view, but column 70 lies beyond the 60 shown, so the width has to be checked apart
  // from the height.
  rig.video.PutChar(5, 70, '!', 0x07);
  rig.Frame();
  EXPECT_EQ(rig.last.find('!'), std::string::npos) << "cells out of sight are not sent";
}

TEST(FrameRenderer, PlacesAndShapesTheCursor) {
  Rig rig;
  rig.video.SetCursor(3, 7);
  rig.Frame();
  EXPECT_TRUE(rig.term.cursorVisible);
  EXPECT_EQ(rig.term.row, 3);
  EXPECT_EQ(rig.term.col, 7);
  rig.video.SetCursorShape(pc::CursorShape::kHidden);
  rig.Frame();
  EXPECT_FALSE(rig.term.cursorVisible);
}

TEST(FrameRenderer, AFontChangeRedrawsTheWholeScreen) {
  Rig rig(ColorDepth::k16, 30, 80);
  rig.Frame();
  std::vector<uint8_t> font(256 * 14, 0);
  // Only the height matters here: characters 14 lines high give 400 / 14 = 28 rows on a VGA, so
  // row 27 exists after this call and not before it.
  ASSERT_TRUE(rig.video.LoadUserFont(0, 14, 256, 0, true, font.data()));
  rig.video.Fill(27, 0, 27, 79, pc::Cell{'z', 0x07});
  rig.Frame();
  EXPECT_EQ(rig.term.Row(27), std::string(80, 'z'));
  // Back at 25 rows the video has nothing for row 27, so the renderer itself must remove the old
  // z's from the taller terminal.
  rig.video.SetMode(pc::Video::kModeColor80);
  rig.Frame();
  EXPECT_EQ(rig.term.Row(27), std::string(80, ' ')) << "rows below the 25 are cleared";
}

}  // namespace
}  // namespace vk::host
