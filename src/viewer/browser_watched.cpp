// The commands that may scan far run their scans through Watched: behind the progress line on
// the bottom frame, and undone when Esc or a click stopped them. Only the view goes back — the
// top line with its number, the horizontal offset and the search highlight; what the scans put
// into the pages is the file's and stays.
#include "viewer/browser.h"

namespace vk::viewer {

bool Browser::Watched(const std::function<void()>& scans) {
  const LinePlace top = top_;
  const int h = h_;
  const std::optional<uint64_t> highlight = highlight_;
  progress_.Start(ProgressPlace());
  scans();
  if (progress_.Finish()) return true;
  SetTop(top);
  SetColumnOffset(h);
  highlight_ = highlight;
  return false;
}

// The bottom frame line from two cells right of its corner to two cells left of the other one:
// it covers the left part of the horizontal scroll bar while it stands.
ScanProgress::Place Browser::ProgressPlace() const {
  const tk::Rect outer = window_.outer();
  return ScanProgress::Place{outer.bottom, outer.left + 2, outer.Width() - 4,
                             window_.Attr(tk::ColorSet::kTitle)};
}

}  // namespace vk::viewer
