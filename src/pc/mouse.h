// The mouse driver: presence, the show/hide counter, the pointer position in text cells, the
// button state, button events, the text pointer (one character and attribute) and confinement.
// Positions count from 0 like the video adapter's.
#pragma once

#include <cstdint>
#include <deque>

namespace vk::pc {

enum MouseButton : uint8_t { kLeftButton = 1, kRightButton = 2 };

struct MouseEvent {
  enum class Kind : uint8_t { kPress, kRelease, kMove };
  Kind kind = Kind::kMove;
  uint8_t button = 0;  // kLeftButton or kRightButton for presses and releases
  int row = 0;
  int col = 0;
};

class Mouse {
 public:
  bool present() const { return present_; }
  void SetPresent(bool present) { present_ = present; }

  // The driver's counter: the pointer is visible while it is 0; it starts hidden (-1).
  void Show();
  void Hide();
  bool visible() const { return present_ && counter_ == 0; }

  int row() const { return row_; }
  int col() const { return col_; }
  uint8_t buttons() const { return buttons_; }
  bool AnyButtonDown() const { return buttons_ != 0; }

  // The text pointer: the cell under the pointer is fully replaced by this character/attribute.
  void SetTextPointer(uint8_t ch, uint8_t attr);
  uint8_t pointerChar() const { return pointerChar_; }
  uint8_t pointerAttr() const { return pointerAttr_; }

  // Puts the pointer at a cell (within the confinement).
  void SetPosition(int row, int col);

  // Confines the pointer to rows [top, bottom] and columns [left, right].
  void Confine(int top, int left, int bottom, int right);

  // Reported by the host: moves the pointer, updates the buttons and queues press and release
  // events (moves are not queued).
  void Report(const MouseEvent& event);

  bool HasEvent() const { return !events_.empty(); }
  MouseEvent PopEvent();
  void ClearEvents() { events_.clear(); }

  // Counts every change of what the pointer looks like or where it stands.
  uint64_t generation() const { return generation_; }

 private:
  bool present_ = false;
  int counter_ = -1;
  int row_ = 0;
  int col_ = 0;
  uint8_t buttons_ = 0;
  uint8_t pointerChar_ = 0x04;
  uint8_t pointerAttr_ = 0x4F;
  int top_ = 0, left_ = 0, bottom_ = 49, right_ = 79;
  std::deque<MouseEvent> events_;
  uint64_t generation_ = 0;
};

}  // namespace vk::pc
