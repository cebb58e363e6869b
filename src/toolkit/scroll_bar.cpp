#include "toolkit/scroll_bar.h"

#include <algorithm>

#include "toolkit/screen.h"

namespace vk::tk {

ScrollBar::ScrollBar(Orientation orientation, int row, int col, int length)
    : orientation_(orientation), row_(row), col_(col), length_(std::max(0, length)) {
  if (orientation == Orientation::kHorizontal) {
    chars_.back = kArrowLeft;
    chars_.forward = kArrowRight;
  }
}

void ScrollBar::SetColors(ColorPair bar, ColorPair slider) {
  bar_ = bar;
  slider_ = slider;
}

void ScrollBar::SetColors(const ColorSet& colors) {
  SetColors(colors[ColorSet::kScrollBar], colors[ColorSet::kScrollSlider]);
}

void ScrollBar::MoveTo(int row, int col, int length) {
  row_ = row;
  col_ = col;
  length_ = std::max(0, length);
}

void ScrollBar::SetRange(int64_t low, int64_t high) {
  low_ = low;
  high_ = std::max(low, high);
  SetValue(value_);
}

void ScrollBar::SetValue(int64_t value) {
  value_ = std::clamp(value, low_, high_);
}

int ScrollBar::SliderCell() const {
  int track = TrackLength();
  if (track <= 1 || high_ == low_) return 0;
  return static_cast<int>((value_ - low_) * (track - 1) / (high_ - low_));
}

void ScrollBar::Draw(Screen& screen) const {
  if (length_ <= 0) return;
  uint8_t bar = Resolve(bar_, screen);
  uint8_t slider = Resolve(slider_, screen);
  auto put = [&](int offset, uint8_t ch, uint8_t attr) {
    bool vertical = orientation_ == Orientation::kVertical;
    screen.PutCell(vertical ? row_ + offset : row_, vertical ? col_ : col_ + offset,
                   pc::Cell{ch, attr});
  };
  put(0, chars_.back, bar);
  if (length_ == 1) return;
  for (int i = 0; i < TrackLength(); ++i) put(1 + i, chars_.track, bar);
  if (TrackLength() > 0) put(1 + SliderCell(), chars_.slider, slider);
  put(length_ - 1, chars_.forward, bar);
}

int ScrollBar::Offset(int row, int col) const {
  bool vertical = orientation_ == Orientation::kVertical;
  int along = vertical ? row - row_ : col - col_;
  bool onLine = vertical ? col == col_ : row == row_;
  return onLine && along >= 0 && along < length_ ? along : -1;
}

ScrollBar::Part ScrollBar::HitTest(int row, int col) const {
  int offset = Offset(row, col);
  if (offset < 0) return Part::kNone;
  if (offset == 0) return Part::kBackArrow;
  if (offset == length_ - 1) return Part::kForwardArrow;
  int cell = offset - 1;
  if (cell < SliderCell()) return Part::kTrackBefore;
  if (cell > SliderCell()) return Part::kTrackAfter;
  return Part::kSlider;
}

int64_t ScrollBar::ValueAt(int row, int col) const {
  int offset = Offset(row, col);
  int track = TrackLength();
  if (offset < 0) return value_;  // off the bar
  if (offset == 0) return low_;   // the back arrow
  if (offset > track) return high_;
  if (track == 1) return low_;
  return low_ + (high_ - low_) * (offset - 1) / (track - 1);
}

}  // namespace vk::tk
