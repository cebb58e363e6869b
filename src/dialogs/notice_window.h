// A framed notice that stays on the screen while the caller works (other windows may open over
// it) and is removed by the caller.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "dialogs/notice_lines.h"
#include "screen/window_kit.h"
#include "toolkit/color_set.h"
#include "toolkit/window.h"

namespace vk::dialogs {

class NoticeWindow {
 public:
  explicit NoticeWindow(screen::WindowKit& kit) : kit_(kit) {}
  NoticeWindow(const NoticeWindow&) = delete;
  NoticeWindow& operator=(const NoticeWindow&) = delete;

  // Takes the lines and the colours and works out the frame.
  void Init(std::string_view line1, std::string_view line2, std::string_view line3,
            std::string_view line4, uint8_t scheme);
  // Opens and draws the notice; returns at once. The pointer shows the wait glyph meanwhile.
  void Show();
  // Removes the notice and restores the screen beneath.
  void Close();

  // The frame corners.
  int left() const { return left_; }
  int top() const { return top_; }
  int right() const { return right_; }
  int bottom() const { return bottom_; }

 private:
  screen::WindowKit& kit_;
  tk::ColorSet colors_;
  int left_ = 0;
  int top_ = 0;
  int right_ = 0;
  int bottom_ = 0;
  std::unique_ptr<tk::Window> window_;
  NoticeLines lines_;
};

}  // namespace vk::dialogs
