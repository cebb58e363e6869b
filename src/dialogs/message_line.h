// A line of a message box as its line list keeps it: a 69-byte record of colour, style, centred
// flag and a text of at most 65 characters. A byte 0x01 in the text is a marker: the first one
// is neither shown nor counted.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "util/fixed_text.h"

namespace vk::dialogs {

constexpr std::size_t kMessageLineMax = 65;
// The colour byte of a line that takes the window text colour.
constexpr uint8_t kUseTextColor = 255;
constexpr char kLineMarker = '\x01';

struct MessageLine {
  uint8_t attr = kUseTextColor;
  uint8_t style = 0;  // always 0; 1 would select the alternate item colours
  uint8_t centered = 0;
  util::FixedText<kMessageLineMax> text;
};
static_assert(sizeof(MessageLine) == 69, "a message line is a 69-byte record");

// The columns a line takes: its length, one less when it holds the marker.
int ShownLength(std::string_view text);
// The text as drawn: without its first marker.
std::string ShownText(std::string_view text);

}  // namespace vk::dialogs
