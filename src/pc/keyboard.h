// The BIOS keyboard queue. Hosts put key codes in; the program takes them out.
#pragma once

#include <cstddef>
#include <deque>

#include "pc/keys.h"

namespace vk::pc {

class Keyboard {
 public:
  // The queue holds more than the BIOS's 15 keys, so that pasted or scripted input is not lost.
  static constexpr std::size_t kCapacity = 256;

  void Push(KeyCode code);
  bool Empty() const { return queue_.empty(); }
  std::size_t size() const { return queue_.size(); }
  KeyCode Peek() const { return queue_.empty() ? key::kNone : queue_.front(); }
  KeyCode Pop();
  void Clear() { queue_.clear(); }

 private:
  std::deque<KeyCode> queue_;
};

}  // namespace vk::pc
