/*
 * Exercises an off-screen cell buffer that can stand in as the target of the screen's writes and
 * be copied in part to the real screen. Rows and columns count from 1. Cells that were not written
 * show the fill, and storage is taken in blocks on writing, so a very large buffer stays small
 * until it is used.
 */
#include "toolkit/virtual_screen.h"

#include <gtest/gtest.h>

#include "support/headless_pc.h"

namespace vk::tk {
namespace {

TEST(VirtualScreen, TakesTheScreensWritesAndCopiesAPartIntoAnArea) {
  vk::test::HeadlessPc h;
  VirtualScreen vs(3, 25, pc::Cell{' ', 0x30});
  h.screen.SetTarget(&vs);
  h.screen.WriteAt(
      "C:\\\xC4\xC4\xC2\xC4"
      "A",
      1, 2, 0x3F);
  h.screen.WriteAt(
      "\xC0\xC4"
      "B",
      3, 7, 0x30);
  // The buffer has 25 columns, so from column 20 just "past t" fits and the rest is cut off.
  h.screen.WriteAt("past the edge", 2, 20, 0x30);
  // The target must be reset before the copies below, which are meant to reach the real screen.
  h.screen.SetTarget(nullptr);
  EXPECT_EQ(h.Row(1).substr(0, 5), "     ");  // the real screen saw nothing

  h.screen.WriteRepeated('#', 10, 10, 1, 0x07);
  // The area is seven columns wide and starts at buffer column 2, so it takes columns 2 to 8 and
  // leaves out the "A" in column 9.
  vs.CopyTo(h.screen, Rect{6, 10, 12, 11}, 1, 2);
  EXPECT_EQ(h.Text(10, 6, 7), "C:\\──┬─");
  EXPECT_EQ(h.Attr(10, 6), 0x3F);
  EXPECT_EQ(h.Text(11, 6, 7), "       ");
  EXPECT_EQ(h.Attr(11, 6), 0x30);
  EXPECT_EQ(h.Text(10, 1, 5), "#####");  // outside the area: untouched

  // From an offset, and beyond the buffer's edges the fill shows.
  vs.CopyTo(h.screen, Rect{1, 20, 10, 21}, 2, 20);
  EXPECT_EQ(h.Text(20, 1, 10), "past t    ");  // columns 20..25, then beyond the edge
  EXPECT_EQ(h.Attr(20, 7), 0x30);
  EXPECT_EQ(h.Text(21, 1, 10), "          ");
  vs.CopyTo(h.screen, Rect{1, 22, 10, 22}, 3, 6);
  EXPECT_EQ(h.Text(22, 1, 10), " └─B      ");
}

TEST(VirtualScreen, ReadsAndWritesOutsideAreIgnored) {
  VirtualScreen vs(2, 3, pc::Cell{'.', 0x30});
  vs.Put(0, 1, pc::Cell{'x', 1});
  vs.Put(3, 1, pc::Cell{'x', 1});
  vs.Put(1, 4, pc::Cell{'x', 1});
  EXPECT_EQ(vs.At(1, 1), (pc::Cell{'.', 0x30}));
  // Outside the buffer a read gives a plain blank with attribute 0x07, not the fill that an
  // unwritten cell inside gives.
  EXPECT_EQ(vs.At(0, 1), (pc::Cell{' ', 0x07}));
  EXPECT_EQ(vs.At(2, 4), (pc::Cell{' ', 0x07}));
  EXPECT_EQ(vs.blocksInUse(), 0u);
}

TEST(VirtualScreen, ATallBufferHoldsMemoryOnlyWhereItWasWritten) {
  VirtualScreen vs(100'000, 300, pc::Cell{' ', 0x30});
  EXPECT_EQ(vs.rows(), 100'000);
  EXPECT_EQ(vs.columns(), 300);
  vs.Put(99'999, 299, pc::Cell{'z', 0x3F});
  vs.Put(1, 1, pc::Cell{'a', 0x3F});
  // The two cells lie far apart, so each write takes a block of its own.
  EXPECT_EQ(vs.blocksInUse(), 2u);
  EXPECT_EQ(vs.At(99'999, 299).ch, 'z');
  EXPECT_EQ(vs.At(50'000, 299), (pc::Cell{' ', 0x30}));
  // Clear gives up the blocks and sets a new fill, which the formerly written cell then shows.
  vs.Clear(pc::Cell{'-', 0x07});
  EXPECT_EQ(vs.blocksInUse(), 0u);
  EXPECT_EQ(vs.At(1, 1).ch, '-');
}

}  // namespace
}  // namespace vk::tk
