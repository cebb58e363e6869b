/*
 * Checks how a ScrollBar maps a value in its range to a slider cell and how it maps screen cells
 * back to parts and values. The first test looks at the drawn characters and colours; the second
 * asks the bar directly, without a screen. The arrows take the two end cells, so the track is two
 * cells shorter than the bar.
 */
#include "toolkit/scroll_bar.h"

#include <gtest/gtest.h>

#include "support/headless_pc.h"

namespace vk::tk {
namespace {

TEST(ScrollBar, DrawsArrowsTrackAndSliderInItsColours) {
  vk::test::HeadlessPc h;
  ScrollBar bar(ScrollBar::Orientation::kVertical, 5, 70, 8);  // rows 5..12
  bar.SetChars(ScrollBarChars{0x1E, 0x1F, 0xB1, 0x12});
  bar.SetColors(ColorPair{0x13, 0x07}, ColorPair{0x1F, 0x0F});
  bar.SetRange(1, 300);
  bar.SetValue(1);
  bar.Draw(h.screen);
  std::string column;
  for (int row = 5; row <= 12; ++row) column += h.Text(row, 70, 1);
  EXPECT_EQ(column, "▲↕▒▒▒▒▒▼");
  EXPECT_EQ(h.Attr(5, 70), 0x13);
  EXPECT_EQ(h.Attr(6, 70), 0x1F);

  bar.SetValue(300);
  bar.Draw(h.screen);
  // Row 11 is the last track cell, since the arrow stands on row 12.
  EXPECT_EQ(h.Text(11, 70, 1), "↕");
  EXPECT_EQ(h.Text(6, 70, 1), "▒");
  bar.SetValue(5000);  // kept in the range
  EXPECT_EQ(bar.value(), 300);
}

TEST(ScrollBar, SliderCellsHitTestsAndTrackValues) {
  ScrollBar bar(ScrollBar::Orientation::kHorizontal, 20, 10, 12);  // columns 10..21, track 10
  EXPECT_EQ(bar.chars().back, kArrowLeft);
  bar.SetRange(0, 90);
  struct Case {
    int64_t value;
    int slider;
  } sliders[] = {{0, 0}, {9, 0}, {10, 1}, {45, 4}, {89, 8}, {90, 9}};
  // Ten track cells give nine steps, rounded down: 45 * 9 / 90 = 4.5 gives cell 4, and 89 gives 8.
  // The last cell is reached just at the maximum.
  for (const Case& c : sliders) {
    bar.SetValue(c.value);
    EXPECT_EQ(bar.SliderCell(), c.slider) << c.value;
  }
  bar.SetValue(45);  // slider on column 15
  using Part = ScrollBar::Part;
  EXPECT_EQ(bar.HitTest(20, 10), Part::kBackArrow);
  EXPECT_EQ(bar.HitTest(20, 11), Part::kTrackBefore);
  EXPECT_EQ(bar.HitTest(20, 15), Part::kSlider);
  EXPECT_EQ(bar.HitTest(20, 16), Part::kTrackAfter);
  EXPECT_EQ(bar.HitTest(20, 21), Part::kForwardArrow);
  EXPECT_EQ(bar.HitTest(21, 15), Part::kNone);
  EXPECT_EQ(bar.HitTest(20, 22), Part::kNone);
  EXPECT_EQ(bar.ValueAt(20, 11), 0);
  EXPECT_EQ(bar.ValueAt(20, 20), 90);
  // Going back from a cell is coarser than the value: cell 4 gives 4 * 90 / 9 = 40, although the
  // value is 45.
  EXPECT_EQ(bar.ValueAt(20, 15), 40);
  EXPECT_EQ(bar.ValueAt(20, 21), 90);

  // One track cell and a range of one value leave no steps to divide by; the slider then stands on
  // cell 0.
  ScrollBar single(ScrollBar::Orientation::kVertical, 1, 1, 3);
  single.SetRange(1, 1);
  EXPECT_EQ(single.SliderCell(), 0);
}

}  // namespace
}  // namespace vk::tk
