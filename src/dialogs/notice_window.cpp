/*
 * Keeps a notice on the screen between two calls. Init only computes the frame and stores lines
 * and colours, so it must come before Show, which opens the window and writes into it. Close
 * undoes the window and the pointer glyph.
 */
#include "dialogs/notice_window.h"

#include "screen/colors.h"
#include "screen/window_helpers.h"

namespace vk::dialogs {

void NoticeWindow::Init(std::string_view line1, std::string_view line2, std::string_view line3,
                        std::string_view line4, uint8_t scheme) {
  colors_ = screen::SchemeColors(scheme);
  lines_ = NoticeLines(line1, line2, line3, line4);
  const int n = lines_.Count();
  const int w = lines_.Width();
  left_ = 40 - w / 2;
  right_ = left_ + w;
  // With 25 rows and two lines, top is 10 and bottom 15; the text goes to rows 12 and 13.
  top_ = kit_.screen().Rows() / 2 - (n + 3) / 2;
  bottom_ = top_ + n + 3;
}

void NoticeWindow::Show() {
  tk::Screen& screen = kit_.screen();
  window_ = screen::OpenPlainWindow(kit_, left_, top_, right_, bottom_, "", colors_);
  screen.HideMouse();
  screen.HideCursor();
  if (window_ != nullptr) {
    const uint8_t attr = window_->Attr(tk::ColorSet::kWindowText);
    for (int k = 1; k <= 4; ++k) {
      const std::string& line = lines_.lines[static_cast<std::size_t>(k - 1)];
      if (line.empty()) continue;
      screen.WriteAt(line, top_ + 1 + k, 40 - static_cast<int>(line.size()) / 2, attr);
    }
  }
  screen.ShowMouse();
  kit_.font().UseFontPointerGlyph();
}

void NoticeWindow::Close() {
  // The window is null when it could not be opened; the glyph is restored regardless, since Show
  // switches it either way.
  if (window_ != nullptr) window_->Erase();
  window_.reset();
  kit_.font().RestorePointerGlyph();
}

}  // namespace vk::dialogs
