// The left mouse button in the browser: the scroll-bar arrows step a line or a column (or page,
// when set so), a click on a track jumps to the place its cell stands for, a slider follows the
// mouse while the button is held (the vertical one by browser_slider.cpp, so that the slider
// ends up on the cell clicked or dragged to); the drag region moves the window, the resize
// region resizes it.
// A held button repeats the arrows and tracks. Other mouse regions are the owner's.
#include <algorithm>

#include "toolkit/screen.h"
#include "viewer/browser.h"

namespace vk::viewer {

bool Browser::OnClick(bool held) {
  const int row = map_.clickRow();
  const int col = map_.clickCol();
  const int region = window_.HitTest(row, col);
  if (region == tk::kResizeRegion || region == tk::kDragRegion) {
    if (held) return false;
    const bool changed = region == tk::kResizeRegion ? window_.TrackResize(map_.pointer(), row, col)
                                                     : window_.TrackMove(map_.pointer(), row, col);
    if (changed) {
      Layout();
      Draw();
    }
    return false;
  }
  if (const auto part = vertical_.HitTest(row, col); part != tk::ScrollBar::Part::kNone) {
    OnVerticalBar(part, row, held);
    return false;
  }
  if (const auto part = horizontal_.HitTest(row, col); part != tk::ScrollBar::Part::kNone) {
    OnHorizontalBar(part, col, held);
    return false;
  }
  if (region == 0 || held) return false;
  clickedRegion_ = region;
  return true;
}

void Browser::OnVerticalBar(tk::ScrollBar::Part part, int row, bool held) {
  using Part = tk::ScrollBar::Part;
  const int64_t page = std::max(AreaHeight() - 1, 1);
  switch (part) {
    case Part::kBackArrow:
      ScrollRows(pagingArrows_ ? -page : -1);
      break;
    case Part::kForwardArrow:
      ScrollRows(pagingArrows_ ? page : 1);
      break;
    case Part::kTrackBefore:
    case Part::kTrackAfter:
      GoToSliderCell(static_cast<int>(vertical_.ValueAt(row, window_.outer().right)));
      break;
    case Part::kSlider:
      if (held) return;
      DragSlider([this](int r, int) {
        const tk::Rect outer = window_.outer();
        const int along = std::clamp(r, outer.top + 2, outer.bottom - 2);
        GoToSliderCell(static_cast<int>(vertical_.ValueAt(along, outer.right)));
      });
      break;
    case Part::kNone:
      return;
  }
  Draw();
}

void Browser::OnHorizontalBar(tk::ScrollBar::Part part, int col, bool held) {
  using Part = tk::ScrollBar::Part;
  const int page = std::max(AreaWidth() - 1, 1);
  switch (part) {
    case Part::kBackArrow:
      SetColumnOffset(h_ - (pagingArrows_ ? page : 1));
      break;
    case Part::kForwardArrow:
      SetColumnOffset(h_ + (pagingArrows_ ? page : 1));
      break;
    case Part::kTrackBefore:
    case Part::kTrackAfter:
      SetColumnOffset(static_cast<int>(horizontal_.ValueAt(window_.outer().bottom, col)));
      break;
    case Part::kSlider:
      if (held) return;
      DragSlider([this](int, int c) {
        const tk::Rect outer = window_.outer();
        const int along = std::clamp(c, outer.left + horizontalFrom_ + 1, outer.right - 2);
        SetColumnOffset(static_cast<int>(horizontal_.ValueAt(outer.bottom, along)));
      });
      break;
    case Part::kNone:
      return;
  }
  Draw();
}

// Follows the mouse until the left button is released, moving the view with each new cell.
template <typename Follow>
void Browser::DragSlider(Follow follow) {
  pc::Pc& pc = screen_.pc();
  pc::Mouse& mouse = pc.mouse();
  int lastRow = mouse.row() + 1;
  int lastCol = mouse.col() + 1;
  for (;;) {
    pc.PollInput();
    bool released = !mouse.AnyButtonDown();
    int row = mouse.row() + 1;
    int col = mouse.col() + 1;
    while (mouse.HasEvent()) {
      const pc::MouseEvent event = mouse.PopEvent();
      row = event.row + 1;
      col = event.col + 1;
      if (event.kind == pc::MouseEvent::Kind::kRelease && event.button == pc::kLeftButton) {
        released = true;
        break;
      }
    }
    if (row != lastRow || col != lastCol) {
      follow(row, col);
      Draw();
      lastRow = row;
      lastCol = col;
    }
    if (released) return;
    screen_.Delay(tk::Window::kTrackPollMs);
  }
}

}  // namespace vk::viewer
