// A scroll bar: an arrow at each end, a track between them and a slider on the track that
// stands for a value in a range. The arrows are the toolkit's ↑ ↓ (← → on a horizontal bar)
// until the program sets its own.
#pragma once

#include <cstdint>

#include "toolkit/color_set.h"

namespace vk::tk {

class Screen;

struct ScrollBarChars {
  uint8_t back = 0x18;     // ↑ (the top or left end)
  uint8_t forward = 0x19;  // ↓ (the bottom or right end)
  uint8_t track = 0xB1;    // ▒
  uint8_t slider = 0xFE;   // ■
};

// The toolkit's arrows of a horizontal bar.
constexpr uint8_t kArrowLeft = 0x1B;
constexpr uint8_t kArrowRight = 0x1A;

class ScrollBar {
 public:
  enum class Orientation : uint8_t { kVertical, kHorizontal };
  enum class Part : uint8_t {
    kNone,
    kBackArrow,
    kTrackBefore,
    kSlider,
    kTrackAfter,
    kForwardArrow
  };

  // A bar from the cell (row, col) down or to the right, `length` cells with both arrows.
  ScrollBar(Orientation orientation, int row, int col, int length);

  void SetChars(const ScrollBarChars& chars) { chars_ = chars; }
  const ScrollBarChars& chars() const { return chars_; }
  void SetColors(ColorPair bar, ColorPair slider);
  // The scroll-bar and slider pairs of a colour set.
  void SetColors(const ColorSet& colors);
  void MoveTo(int row, int col, int length);

  // The value is kept within the range.
  void SetRange(int64_t low, int64_t high);
  void SetValue(int64_t value);
  int64_t value() const { return value_; }
  int64_t low() const { return low_; }
  int64_t high() const { return high_; }

  // Cells between the arrows, and the slider's cell among them (0-based).
  int TrackLength() const { return length_ - 2; }
  int SliderCell() const;

  void Draw(Screen& screen) const;
  // Which part of the bar a screen cell is on.
  Part HitTest(int row, int col) const;
  // The value a click on a cell of the track stands for (the arrows stand for the ends of the
  // range; a cell off the bar for the current value).
  int64_t ValueAt(int row, int col) const;

 private:
  int Offset(int row, int col) const;  // position along the bar, -1 off it

  Orientation orientation_;
  int row_, col_, length_;
  ScrollBarChars chars_;
  ColorPair bar_{0x13, 0x07};
  ColorPair slider_{0x13, 0x0F};
  int64_t low_ = 1;
  int64_t high_ = 1;
  int64_t value_ = 1;
};

}  // namespace vk::tk
