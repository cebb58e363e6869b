/*
 * Draws, moves, resizes and erases Windows over a patterned screen and compares the resulting
 * cells. A Window is built from its interior rectangle; the frame adds one cell on each side, and
 * positions of hot spots and decorations count from that outer rectangle. Drawing keeps what lies
 * beneath, and erasing or destroying the window puts it back, so many tests compare snapshots from
 * before and after. Mouse drags are queued on the console before the tracking call that reads
 * them.
 */
#include "toolkit/window.h"

#include <gtest/gtest.h>

#include "codepage/cp437.h"
#include "toolkit/fixture.h"

namespace vk::tk {
namespace {

using test::FillPattern;
using test::Snapshot;
using test::TestColors;

struct WindowTest : ::testing::Test {
  vk::test::HeadlessPc h;
  ColorSet colors = TestColors();
  // The pattern makes neighbouring cells differ, so a cell restored to the wrong place shows up in
  // a snapshot comparison.
  WindowTest() { FillPattern(h.pc.video()); }
  // The left button goes down at a cell; the press is taken as a command map takes it.
  void PressAt(int row, int col) {
    h.console.Press(row, col);
    h.pc.WaitForInput();
    // The press is removed from the queue because TrackMove and TrackResize are given its position
    // as arguments; they read the moves and the release that follow.
    h.pc.mouse().PopEvent();
  }
};

TEST_F(WindowTest, DrawsFrameHeaderAndEmptyInterior) {
  Window w(h.screen, Rect{31, 11, 49, 14}, colors);
  w.SetFrameChars(kDoubleFrame);
  w.SetHeader(" Titel ");
  w.Draw();
  ASSERT_TRUE(w.drawn());
  // The seven characters of the header are centred in the 19 columns between the corners, with six
  // frame characters on either side. The "T" therefore stands in column 30 + 1 + 6 + 1 = 38.
  EXPECT_EQ(h.Text(10, 30, 21), "╔══════ Titel ══════╗");
  EXPECT_EQ(h.Text(12, 30, 21), "║                   ║");
  EXPECT_EQ(h.Text(15, 30, 21), "╚═══════════════════╝");
  EXPECT_EQ(h.Attr(10, 30), 0x10 + ColorSet::kFrame);
  EXPECT_EQ(h.Attr(10, 38), 0x10 + ColorSet::kTitle);
  EXPECT_EQ(h.Attr(12, 31), 0x10 + ColorSet::kWindowText);
  // The pattern is computed from rows and columns counted from 0, so cell (12, 29) uses 11 and 28.
  EXPECT_EQ(h.Attr(12, 29), 0x01 + (11 + 28) % 7);  // beside the frame: untouched
}

TEST_F(WindowTest, HeaderAlignmentAndFooter) {
  Window w(h.screen, Rect{11, 5, 20, 6}, colors);
  w.SetHeader("ab", Align::kLeft);
  w.SetFooter("xyz", Align::kRight);
  w.Draw();
  EXPECT_EQ(h.Text(4, 10, 12), "┌ab────────┐");
  EXPECT_EQ(h.Text(7, 10, 12), "└───────xyz┘");
}

TEST_F(WindowTest, ShadowKeepsCharactersAndTakesTheShadowAttribute) {
  auto before = Snapshot(h.pc.video());
  Window w(h.screen, Rect{11, 6, 20, 8}, colors);  // outer 10..21 × 5..9
  w.SetShadow(true);
  w.Draw();
  const uint8_t shadow = 0x10 + ColorSet::kShadow;
  // A snapshot holds the rows one after another, 80 cells each, counted from 0.
  auto cellBefore = [&](int row, int col) { return before[(row - 1) * 80 + col - 1]; };
  // The shadow is two columns wide on the right and one row high below. It starts one row under
  // the top edge and two columns in from the left edge.
  for (int row = 6; row <= 10; ++row) {
    for (int col : {22, 23}) {
      EXPECT_EQ(h.Char(row, col), cellBefore(row, col).ch) << row << "," << col;
      EXPECT_EQ(h.Attr(row, col), shadow) << row << "," << col;
    }
  }
  for (int col = 12; col <= 21; ++col) {
    EXPECT_EQ(h.Char(10, col), cellBefore(10, col).ch);
    EXPECT_EQ(h.Attr(10, col), shadow);
  }
  // The first two cells below the window and the cell right of the top corner stay as they were.
  EXPECT_EQ(h.Attr(10, 10), cellBefore(10, 10).attr);
  EXPECT_EQ(h.Attr(10, 11), cellBefore(10, 11).attr);
  EXPECT_EQ(h.Attr(5, 22), cellBefore(5, 22).attr);
}

TEST_F(WindowTest, OverlappingWindowsRestoreTheScreenWhenClosedInReverseOrder) {
  auto before = Snapshot(h.pc.video());
  Window a(h.screen, Rect{5, 3, 40, 12}, colors);
  a.SetShadow(true);
  a.Draw();
  // Written after a was drawn, this text is part of what b covers and must bring back. Closing b
  // first matters, because the cells it kept show a still open.
  h.screen.WriteAt("inside a", 5, 8, 0x1F);
  auto withA = Snapshot(h.pc.video());
  Window b(h.screen, Rect{30, 8, 70, 20}, colors);
  b.SetShadow(true);
  b.SetFrameChars(kDoubleFrame);
  b.Draw();
  EXPECT_NE(Snapshot(h.pc.video()), withA);
  b.Erase();
  EXPECT_EQ(Snapshot(h.pc.video()), withA);
  a.Erase();
  EXPECT_EQ(Snapshot(h.pc.video()), before);
}

TEST_F(WindowTest, DestroyingADrawnWindowRestoresTheScreen) {
  auto before = Snapshot(h.pc.video());
  {
    // The inner scope ends the window's life before the comparison, without a call to Erase.
    Window w(h.screen, Rect{5, 3, 40, 12}, colors);
    w.Draw();
  }
  EXPECT_EQ(Snapshot(h.pc.video()), before);
}

TEST_F(WindowTest, OpeningEffectPausesTheStageDelayAfterEachStage) {
  Window w(h.screen, Rect{31, 11, 49, 14}, colors);  // outer 21 × 6
  EXPECT_EQ(w.Stages(), 6);
  w.SetStageDelay(5);
  uint64_t start = h.console.nowMs();
  w.Draw();
  // Six stages of 5 ms make 30 ms on the console's own clock; closing takes the same time as
  // opening.
  EXPECT_EQ(h.console.nowMs() - start, 6u * 5);
  start = h.console.nowMs();
  w.Erase();
  EXPECT_EQ(h.console.nowMs() - start, 6u * 5);

  // Without a stage delay neither drawing nor erasing advances the clock.
  Window quick(h.screen, Rect{31, 11, 49, 14}, colors);
  start = h.console.nowMs();
  quick.Draw();
  quick.Erase();
  EXPECT_EQ(h.console.nowMs(), start);
}

TEST_F(WindowTest, OpeningEffectEndsWithTheSamePictureAsAPlainDraw) {
  auto before = Snapshot(h.pc.video());
  Window plain(h.screen, Rect{10, 5, 60, 18}, colors);
  plain.SetShadow(true);
  plain.SetHeader(" x ");
  plain.Draw();
  auto drawn = Snapshot(h.pc.video());
  // The first window has to be gone before the second opens, so that both shadows fall on the same
  // background.
  plain.Erase();
  Window grown(h.screen, Rect{10, 5, 60, 18}, colors);
  grown.SetShadow(true);
  grown.SetHeader(" x ");
  grown.SetStageDelay(1);
  grown.Draw();
  EXPECT_EQ(Snapshot(h.pc.video()), drawn);
  grown.Erase();
  EXPECT_EQ(Snapshot(h.pc.video()), before);
}

TEST_F(WindowTest, HotSpotsHitTestInTheOrderAdded) {
  Window w(h.screen, Rect{11, 6, 40, 15}, colors);  // outer 10..41 × 5..16
  w.AddHotSpot(10, 0, 2, 1, 3);                     // close box: columns 12..14 of row 5
  // This region spans the whole top row and overlaps the close box. Since the box was added first,
  // columns 12 to 14 give 10, and the cells beside them give 7.
  w.AddHotSpot(7, Anchor{Anchor::kTopLeft, 0, 0}, Anchor{Anchor::kTopRight, 0, 0});
  w.AddHotSpot(8, Anchor{Anchor::kBottomRight, 0, 0}, Anchor{Anchor::kBottomRight, 0, 0});
  struct Case {
    // Code 0 stands for a cell that no region covers.
    int row, col, code;
  } cases[] = {{5, 12, 10}, {5, 14, 10}, {5, 11, 7},  {5, 15, 7}, {5, 41, 7},
               {5, 42, 0},  {16, 41, 8}, {16, 40, 0}, {6, 12, 0}, {4, 12, 0}};
  for (const Case& c : cases) EXPECT_EQ(w.HitTest(c.row, c.col), c.code) << c.row << "," << c.col;

  // Regions anchored on the right or bottom follow a resize.
  w.Resize(20, 8);  // outer 10..29 × 5..12
  // The bottom right corner moves from (16, 41) to (12, 29), and the region anchored there moves
  // with it.
  EXPECT_EQ(w.HitTest(12, 29), 8);
  EXPECT_EQ(w.HitTest(16, 41), 0);
  EXPECT_EQ(w.HitTest(5, 29), 7);
  EXPECT_EQ(w.HitTest(5, 30), 0);
  EXPECT_EQ(w.HotSpotRect(10), (Rect{12, 5, 14, 5}));
}

TEST_F(WindowTest, DecorationsAreDrawnAtTheirAnchors) {
  Window w(h.screen, Rect{11, 6, 40, 15}, colors);
  w.AddDecoration("[ ]", Anchor{Anchor::kTopLeft, 0, 2}, ColorSet::kFrame);
  // Offset 3 is the blank between the brackets. Decorations are drawn in the order added, so this
  // one replaces the blank and gives it its own colour.
  w.AddDecoration("\xFE", Anchor{Anchor::kTopLeft, 0, 3}, ColorSet::kTitle);
  w.AddDecoration("\xF2", Anchor{Anchor::kBottomRight, 0, 0}, ColorSet::kTitle);
  w.Draw();
  EXPECT_EQ(h.Text(5, 10, 6), "┌─[■]─");
  EXPECT_EQ(h.Attr(5, 12), 0x10 + ColorSet::kFrame);
  EXPECT_EQ(h.Attr(5, 13), 0x10 + ColorSet::kTitle);
  EXPECT_EQ(h.Text(16, 41, 1), "≥");
}

TEST_F(WindowTest, DraggingMovesThePictureWithinTheLimits) {
  auto before = Snapshot(h.pc.video());
  Window w(h.screen, Rect{11, 6, 30, 10}, colors);  // outer 10..31 × 5..11
  w.SetShadow(true);
  w.AddHotSpot(7, Anchor{Anchor::kTopLeft, 0, 0}, Anchor{Anchor::kTopRight, 0, 0});
  w.SetMoveLimits(Rect{1, 2, 80, 25});
  w.Draw();
  // This is written straight to the screen after the window was drawn, so it shows whether a drag
  // carries the cells themselves along.
  h.screen.WriteAt("content", 7, 12, 0x1E);

  // Press on the drag line at column 15, drag up and left past the limits.
  PressAt(5, 15);
  h.console.Move(3, 5);
  h.console.Move(1, 1);
  h.console.Release(1, 1);
  PointerStyle pointer;
  pointer.set = true;
  EXPECT_TRUE(w.TrackMove(pointer, 5, 15));
  // The pressed cell was 5 columns right of the left edge: the left edge cannot go below 1, and
  // the top row stays at 2.
  EXPECT_EQ(w.outer(), (Rect{1, 2, 22, 8}));
  // The text keeps its distance of two rows and two columns from the outer corner: (7, 12) with
  // the corner at (5, 10) becomes (4, 3) with the corner at (2, 1).
  EXPECT_EQ(h.Text(4, 3, 7), "content");
  // The pointer has its normal character again once the drag is over.
  EXPECT_EQ(h.pc.mouse().pointerChar(), pointer.normal);

  // Dragging far right and down stops at the bottom-right limit.
  PressAt(2, 3);
  h.console.Move(40, 200);
  h.console.Release(40, 200);
  w.TrackMove(pointer, 2, 3);
  // The outer size is 22 × 7, so the left edge stops at 80 - 22 + 1 = 59 and the top at 25 - 7 + 1
  // = 19. The shadow does not count towards the limits.
  EXPECT_EQ(w.outer(), (Rect{59, 19, 80, 25}));
  EXPECT_EQ(h.Text(21, 61, 7), "content");
  w.Erase();
  EXPECT_EQ(Snapshot(h.pc.video()), before);
}

TEST_F(WindowTest, ResizingByTheHandleKeepsTheSizeLimits) {
  auto before = Snapshot(h.pc.video());
  Window w(h.screen, Rect{11, 6, 30, 10}, colors);  // outer 10..31 × 5..11
  w.SetShadow(true);
  w.SetResizeLimits(10, 3, 40, 12);
  w.Draw();
  // The press is on the bottom right corner of the frame, which then follows the mouse while the
  // top left corner stays put.
  PressAt(11, 31);
  h.console.Move(8, 15);  // would leave an interior of 4 × 2
  h.console.Release(8, 15);
  EXPECT_TRUE(w.TrackResize(PointerStyle{}, 11, 31));
  // The interior of 4 × 2 is raised to the minimum of 10 × 3, which puts the corner at (9, 21),
  // where the next drag begins.
  EXPECT_EQ(w.interior(), (Rect{11, 6, 20, 8}));
  PressAt(9, 21);
  // There is no move before this release, so its position alone sets the size. It asks for 68 × 18
  // and is cut to the maximum of 40 × 12.
  h.console.Release(24, 79);
  w.TrackResize(PointerStyle{}, 9, 21);
  EXPECT_EQ(w.interior(), (Rect{11, 6, 50, 17}));
  w.Erase();
  EXPECT_EQ(Snapshot(h.pc.video()), before);
}

TEST_F(WindowTest, AWindowOffTheScreenIsNotDrawn) {
  auto before = Snapshot(h.pc.video());
  Window w(h.screen, Rect{1, 5, 20, 10}, colors);  // its frame would stand in column 0
  EXPECT_EQ(w.status(), kWindowBadCoordinates);
  w.Draw();
  EXPECT_FALSE(w.drawn());
  EXPECT_EQ(Snapshot(h.pc.video()), before);
  // Without a frame the interior is also the outer rectangle, so it may fill the last row from
  // edge to edge.
  Window frameless(h.screen, Rect{1, 25, 80, 25}, colors, false);
  EXPECT_EQ(frameless.status(), kWindowOk);
}

}  // namespace
}  // namespace vk::tk
