// Text helpers: cutting to a maximum length, trimming a character from either end, padding,
// and the right end of a short text. Texts are code page 437 bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vk::util {

// The longest text the program keeps in one string.
constexpr std::size_t kMaxText = 255;

// Selects the end of a text that StripChar and PadStr work on. StripChar accepts all three and
// leaves the text alone for any other value; PadStr accepts kTrimLeading and kTrimTrailing.
using TrimSide = uint8_t;
constexpr TrimSide kTrimLeading = 2;
constexpr TrimSide kTrimTrailing = 3;
constexpr TrimSide kTrimBoth = 4;

// The first `maxLength` characters of a text.
std::string Cut(std::string_view text, std::size_t maxLength);

// Removes every occurrence of `ch` at the chosen end(s) of the text; inner ones stay.
void StripChar(std::string& text, char ch, TrimSide side);

// The text without trailing blanks, then without trailing backslashes: "C:\" gives "C:".
std::string StripPathEnd(std::string_view text);

// Fills the text with `ch` up to `width` columns, in front (kTrimLeading) or behind
// (kTrimTrailing). A text of at least `width` characters comes back unchanged, never cut.
std::string PadStr(std::string_view text, TrimSide side, char ch, int width);

// The last `count` characters of the text's first four: RightStr("00" + digits, 2) gives the
// two-digit form of 0..99.
std::string RightStr(std::string_view text, int count);

}  // namespace vk::util
