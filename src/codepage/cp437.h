// The PC's character set, code page 437: its Unicode glyphs, upper and lower case, and the
// conversion of UTF-8 source texts into the code page 437 bytes the program works with.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vk::codepage {

// The Unicode code point of the glyph the PC shows for a code page 437 byte. Codes 0x01..0x1F
// and 0x7F are the PC's graphic glyphs (☺ ☻ ♥ … ⌂); 0x00 and 0xFF show as blanks.
char32_t Cp437ToUnicode(uint8_t code);

// The code page 437 byte for a code point, or `fallback` when the code page has none.
uint8_t UnicodeToCp437(char32_t codePoint, uint8_t fallback = '?');

// UTF-8 text → code page 437 bytes (characters the code page lacks become `fallback`).
std::string Cp437(std::string_view utf8, uint8_t fallback = '?');

// Code page 437 bytes → UTF-8, each byte shown as its glyph.
std::string Utf8FromCp437(std::string_view cp437);

// Appends the UTF-8 form of one code point.
void AppendUtf8(std::string& out, char32_t codePoint);

// Upper and lower case in code page 437, including the national letters (ä ↔ Ä, é → É …).
uint8_t UpperCp437(uint8_t code);
uint8_t LowerCp437(uint8_t code);
std::string UpperCp437(std::string_view text);
std::string LowerCp437(std::string_view text);

}  // namespace vk::codepage

// "Löschen"_cp is the code page 437 text of a UTF-8 literal.
inline std::string operator""_cp(const char* utf8, std::size_t length) {
  return vk::codepage::Cp437(std::string_view(utf8, length));
}
