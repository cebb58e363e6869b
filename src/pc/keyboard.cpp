#include "pc/keyboard.h"

namespace vk::pc {

void Keyboard::Push(KeyCode code) {
  if (queue_.size() < kCapacity) queue_.push_back(code);
}

KeyCode Keyboard::Pop() {
  if (queue_.empty()) return key::kNone;
  KeyCode code = queue_.front();
  queue_.pop_front();
  return code;
}

}  // namespace vk::pc
