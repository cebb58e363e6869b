// One row of the hexadecimal display: n bytes from offset (r − 1) × n as
//   n = 16: offset in 6 digits (its low 24 bits), 3 blanks, 16 byte pairs, 3 blanks, 16
//           characters — 75 columns;
//   n = 8:  offset in 5 digits, 2 blanks, 8 byte pairs, 2 blanks, 8 characters — 40 columns;
// the byte pairs separated by one blank, hexadecimal digits in upper case and always of the
// full byte. The character column shows each byte's glyph; with 7-bit display on, the byte
// reduced to 7 bits, and "." for every value outside 20–7E hex. Past the end of the file the
// places stay blank.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace vk::viewer {

// Rows of 8 bytes fit a text area of at most 50 columns; they are used there for files of at
// most 524,280 bytes, 16-byte rows everywhere else.
int HexBytesPerRow(int areaWidth, uint64_t fileSize);

// The length of a row of n bytes: 75 or 40.
int HexRowLength(int bytesPerRow);

// The row of the given bytes (at most n; fewer in the last row) that start at `offset`.
std::string HexRow(std::span<const uint8_t> bytes, uint64_t offset, int bytesPerRow, bool sevenBit);

// What the window shows of a row string: the first h columns dropped and the rest padded with
// blanks to the width; a blank row when h reaches the row's length or the window's width.
std::string ShownPart(const std::string& row, int h, int width);

}  // namespace vk::viewer
