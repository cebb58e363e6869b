// A label with its hot key: "&Ok" shows "Ok" with the O marked, and Alt-O (or O alone, where
// the component allows plain letters) chooses it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vk::tk {

class Screen;

struct HotKeyText {
  std::string text;    // without the marker
  int hotIndex = -1;   // index of the hot-key character in text, -1 for none
  uint8_t hotKey = 0;  // that character in upper case, 0 for none

  // From a label with "&" before the hot-key character ("&&" is not special).
  static HotKeyText Parse(std::string_view label);
  // From a name and a 1-based position of its hot-key character (0: none).
  static HotKeyText AtPosition(std::string name, int position);
  int Length() const { return static_cast<int>(text.size()); }

  // Writes the text with the hot-key character in its own attribute.
  void Draw(Screen& screen, int row, int col, uint8_t attr, uint8_t hotAttr) const;
};

// The letter or digit a key chooses as a hot key, in upper case: Alt with a letter or digit,
// or the plain character when `plainToo`; 0 for any other key.
uint8_t HotKeyOf(uint16_t keyCode, bool plainToo);

}  // namespace vk::tk
