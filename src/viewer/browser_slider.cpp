// The vertical slider: where it stands, and where a click on its track or a drag of it takes
// the view. In text display it follows the top line's number against the file's lines, once
// they are known; in hexadecimal display the top row's number against the rows. On the last
// window-full it reaches the end of the track. The cells are worked out here (slider_scale.h):
// the bar's own values are just the cells of its track.
#include <algorithm>

#include "pc/pc.h"
#include "toolkit/screen.h"
#include "viewer/browser.h"
#include "viewer/slider_scale.h"

namespace vk::viewer {

std::optional<uint64_t> Browser::LineTotal() const {
  if (const std::optional<LinePlace> last = lines_.lastKnown()) return last->number;
  return lineCount_.lines();
}

Browser::SliderPlace Browser::VerticalPlace() {
  // The last window-full starts this many lines (or rows) before the last one.
  const auto below = static_cast<uint64_t>(std::max(AreaHeight() - 1, 0));
  const std::optional<uint64_t> count = hex_ ? std::optional(LastRow().number) : LineTotal();
  if (count) return SliderPlace{top_.number - 1, *count > below + 1 ? *count - 1 - below : 0};
  // Until the lines are counted, an estimate: the top line's first byte among the file's bytes.
  // With lines of much the same length it is near the line's place; the more their lengths
  // differ, the further it may be off, and it reaches the end of the track only on the last
  // line. The count is mostly done before the user could see it.
  return SliderPlace{top_.start, file_.size() - 1};
}

int Browser::VerticalSliderCell() {
  const SliderPlace place = VerticalPlace();
  return SliderCellOf(place.at, place.last, vertical_.TrackLength());
}

void Browser::GoToSliderCell(int cell) {
  const SliderPlace place = VerticalPlace();
  const uint64_t at = SliderPlaceAt(cell, place.last, vertical_.TrackLength());
  if (hex_) {
    GoTo(at + 1);
  } else if (LineTotal()) {
    Watched([this, at] { GoTo(at + 1); });
  } else {
    Watched([this, at] { JumpTo(at); });
  }
}

// Between commands the lines are counted on: a stretch of 64 KB (so that a file of up to 64 KB
// is counted whole before the browser first looks at the input), then more while no key or
// mouse button waits and no button is held (a held button repeats its command). Input that
// comes stops the count until after its command. Once all are counted the slider goes over to
// the line number.
void Browser::CountWhileIdle() {
  if (!lineCount_.counting() || lines_.lastKnown()) return;
  pc::Pc& pc = screen_.pc();
  lineCount_.CountWhile([&pc] { return !pc.InputAvailable() && !pc.mouse().AnyButtonDown(); });
  if (!lineCount_.lines() || hex_ || !window_.drawn()) return;
  screen_.HideMouse();
  DrawBars();
  screen_.ShowMouse();
}

}  // namespace vk::viewer
