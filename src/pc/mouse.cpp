#include "pc/mouse.h"

#include <algorithm>

namespace vk::pc {

void Mouse::Show() {
  if (counter_ < 0) ++counter_;
  ++generation_;
}

void Mouse::Hide() {
  --counter_;
  ++generation_;
}

void Mouse::SetTextPointer(uint8_t ch, uint8_t attr) {
  pointerChar_ = ch;
  pointerAttr_ = attr;
  ++generation_;
}

void Mouse::SetPosition(int row, int col) {
  row_ = std::clamp(row, top_, bottom_);
  col_ = std::clamp(col, left_, right_);
  ++generation_;
}

void Mouse::Confine(int top, int left, int bottom, int right) {
  top_ = top;
  left_ = left;
  bottom_ = std::max(bottom, top);
  right_ = std::max(right, left);
  row_ = std::clamp(row_, top_, bottom_);
  col_ = std::clamp(col_, left_, right_);
  ++generation_;
}

void Mouse::Report(const MouseEvent& event) {
  if (!present_) return;
  row_ = std::clamp(event.row, top_, bottom_);
  col_ = std::clamp(event.col, left_, right_);
  ++generation_;
  MouseEvent stored = event;
  stored.row = row_;
  stored.col = col_;
  switch (event.kind) {
    case MouseEvent::Kind::kPress:
      buttons_ = static_cast<uint8_t>(buttons_ | event.button);
      events_.push_back(stored);
      break;
    case MouseEvent::Kind::kRelease:
      buttons_ = static_cast<uint8_t>(buttons_ & ~event.button);
      events_.push_back(stored);
      break;
    case MouseEvent::Kind::kMove:
      break;
  }
  if (events_.size() > 64) events_.pop_front();
}

MouseEvent Mouse::PopEvent() {
  if (events_.empty()) return MouseEvent{};
  MouseEvent event = events_.front();
  events_.pop_front();
  return event;
}

}  // namespace vk::pc
