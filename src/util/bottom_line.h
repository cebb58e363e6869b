// The key-help line on the last screen row. Characters 1, 2 and 3 in its text switch to a
// highlight and back; the line remembers the text it replaced, so that a window can show its
// own help and put the previous one back.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "toolkit/screen.h"

namespace vk::util {

// Attributes of the bottom line by highlight state: 0 plain text, 1..3 the text between the
// toggle characters 1, 2 or 3.
constexpr std::array<uint8_t, 4> kBottomLineColor = {0x30, 0x3E, 0x31, 0x3A};
constexpr std::array<uint8_t, 4> kBottomLineMono = {0x70, 0x0F, 0x07, 0x07};

class BottomLine {
 public:
  // Writes the text, filled with blanks to the screen width, on the last row; the text shown
  // so far becomes the previous one.
  void ShowBottomLine(tk::Screen& screen, std::string_view text);
  // Shows the previous text again; the text it replaces becomes the previous one, so two
  // calls in a row alternate between the two.
  void RestoreBottomLine(tk::Screen& screen);

  const std::string& current() const { return current_; }
  const std::string& previous() const { return previous_; }

 private:
  std::string current_;
  std::string previous_;
};

}  // namespace vk::util
