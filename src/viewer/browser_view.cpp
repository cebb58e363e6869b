// What the browser shows: one row of the file per window row, in one attribute chosen by the
// row's first byte (the search match, the marked block, or plain window text), a place marker's
// digit in front of the row it marks, and the two scroll bars on the frame.
#include <algorithm>

#include "toolkit/screen.h"
#include "viewer/browser.h"
#include "viewer/hex_row.h"

namespace vk::viewer {

void Browser::Layout() {
  const tk::Rect outer = window_.outer();
  vertical_.MoveTo(outer.top + 1, outer.right, outer.Height() - 2);
  const int from = outer.left + horizontalFrom_;
  horizontal_.MoveTo(outer.bottom, from, std::max(outer.right - from, 0));
  if (title_) {
    window_.SetHeader(title_(outer.Width() - 2));
    screen_.HideMouse();
    window_.RedrawFrame();
    screen_.ShowMouse();
  }
  // The bytes per row of the hexadecimal display follow the width: keep the top row's place.
  if (hex_) top_ = RowHolding(top_.start);
  rowsValid_ = false;
}

void Browser::UpdateRowStarts() {
  if (rowsValid_) return;
  rowStarts_.clear();
  const int height = AreaHeight();
  // The row after the bottom one is not looked for: behind a long last line it may lie far.
  for (uint64_t start = top_.start; start < file_.size();) {
    rowStarts_.push_back(start);
    if (static_cast<int>(rowStarts_.size()) == height) break;
    start = RowAfter(start);
  }
  rowsValid_ = true;
}

std::optional<int> Browser::MarkerAt(uint64_t start) const {
  for (int m = 0; m < kMarkers; ++m)
    if (markers_[static_cast<std::size_t>(m)] == start) return m;
  return std::nullopt;
}

uint8_t Browser::RowAttr(uint64_t start) const {
  if (highlight_ == start) return window_.Attr(tk::ColorSet::kHighlight);
  if (blockShown_ && start >= blockBegin_ && start < blockEnd_)
    return window_.Attr(tk::ColorSet::kMarkedBlock);
  return window_.Attr(tk::ColorSet::kWindowText);
}

std::string Browser::RowText(uint64_t start, int width) {
  if (!hex_) return TextRow(pages_, start, h_, width, display_);
  const int n = BytesPerRow();
  std::string row;
  std::array<uint8_t, 16> bytes{};
  std::size_t count = 0;
  // A row may lie across two pages.
  while (count < static_cast<std::size_t>(n)) {
    const std::span<const uint8_t> page = pages_.At(start + count);
    if (page.empty()) break;
    const std::size_t take = std::min(page.size(), static_cast<std::size_t>(n) - count);
    std::copy_n(page.begin(), take, bytes.begin() + static_cast<std::ptrdiff_t>(count));
    count += take;
  }
  return ShownPart(HexRow({bytes.data(), count}, start, n, display_.sevenBit), h_, width);
}

void Browser::Draw() {
  if (!window_.drawn()) return;
  UpdateRowStarts();
  const tk::Rect area = window_.interior();
  const int width = area.Width();
  const uint8_t plain = window_.Attr(tk::ColorSet::kWindowText);
  screen_.HideMouse();
  for (int r = 0; r < area.Height(); ++r) {
    const int row = area.top + r;
    if (r >= static_cast<int>(rowStarts_.size())) {
      screen_.WriteRepeated(' ', width, row, area.left, plain);
      continue;
    }
    const uint64_t start = rowStarts_[static_cast<std::size_t>(r)];
    const std::optional<int> marker = MarkerAt(start);
    const int shift = marker ? 1 : 0;
    if (marker) {
      screen_.WriteAt(std::string(1, static_cast<char>('0' + *marker)), row, area.left,
                      window_.Attr(tk::ColorSet::kMarker));
    }
    screen_.WriteAt(RowText(start, width - shift), row, area.left + shift, RowAttr(start));
  }
  DrawBars();
  screen_.ShowMouse();
}

void Browser::DrawBars() {
  // The vertical bar's values are its track's cells; which one the slider is on comes from
  // where the view stands (browser_slider.cpp).
  vertical_.SetRange(0, std::max(vertical_.TrackLength() - 1, 0));
  vertical_.SetValue(VerticalSliderCell());
  horizontal_.SetRange(0, kMaxColumnOffset);
  horizontal_.SetValue(h_);
  vertical_.Draw(screen_);
  horizontal_.Draw(screen_);
}

}  // namespace vk::viewer
