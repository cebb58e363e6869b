// The layout of the help file VESKARO.HLP: a 34-byte header, four tables and the packed topic
// texts. All numbers are little-endian, offsets count from the start of the file.
//
//   header            0                       34 bytes
//   name offsets      34                      2 × N   (FFFF: the topic has no name)
//   name table        34 + 2N                 S       (names: length byte B, then L inverted
//                                                      bytes, L = NOT B AND 7F)
//   index list        34 + 2N + S             2 × M   (topic numbers in index order)
//   topic locations   34 + 2N + S + 2M        6 × N   (offset, 4 bytes, FFFFFFFF: no topic;
//                                                      packed length P, 2 bytes)
//   packed texts      after the tables
//
// A packed text is a stream of 4-bit codes, two to a byte, the low half first. Codes 0..14 stand
// for the characters of the header's unpacking table; code 15 is followed by the low and the
// high half of a literal byte. Unpacked, a topic's text holds line ends (12 or 13), attribute
// switches (1, 2, 3), cross references (4, target low, target high, 5, visible text, 5) and ends
// at its first 0.
//
// Header only and free of dependencies, so that the help compiler (tools/helpc) writes exactly
// what the reader reads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace vk::help::format {

constexpr std::string_view kIdentification = "OPH1";

constexpr std::size_t kHeaderSize = 34;
constexpr std::size_t kTopicCountAt = 4;      // N, the highest topic number
constexpr std::size_t kBufferSizeAt = 6;      // the topic buffer's size
constexpr std::size_t kIndexCountAt = 8;      // M, the entries of the index list
constexpr std::size_t kNameTableSizeAt = 10;  // S, 0 = no names
constexpr std::size_t kLongestNameAt = 13;
constexpr std::size_t kLongestLineAt = 14;
constexpr std::size_t kLongestTopicAt = 16;  // lines of the longest topic
constexpr std::size_t kUnpackTableAt = 18;   // the characters of codes 0..14

constexpr int kTableCodes = 15;
constexpr uint8_t kEscapeCode = 15;

constexpr uint16_t kNoName = 0xFFFF;
constexpr uint32_t kNoTopic = 0xFFFFFFFF;
constexpr std::size_t kLocationSize = 6;
constexpr int kMaxNameLength = 0x7F;

// Bytes of an unpacked topic text.
constexpr uint8_t kTextEnd = 0;
constexpr uint8_t kAttribute1 = 1;
constexpr uint8_t kAttribute2 = 2;
constexpr uint8_t kAttribute3 = 3;
constexpr uint8_t kCrossReference = 4;  // followed by the target's low and high byte
constexpr uint8_t kCrossText = 5;       // opens and closes a cross reference's visible text
constexpr uint8_t kFormFeed = 12;       // ends a line, as 13 does
constexpr uint8_t kLineEnd = 13;

// Attribute switches and the two 5s of a cross reference form a stack of at most four entries.
constexpr int kAttributeStack = 4;

constexpr bool IsLineEnd(uint8_t byte) {
  return byte == kFormFeed || byte == kLineEnd;
}
constexpr bool IsSwitch(uint8_t byte) {
  return byte == kAttribute1 || byte == kAttribute2 || byte == kAttribute3 || byte == kCrossText;
}

// The length of a name from its length byte; bit 7 takes no part.
constexpr int NameLength(uint8_t lengthByte) {
  return static_cast<uint8_t>(~lengthByte) & 0x7F;
}

// Where the tables begin, for N topics, a name table of S bytes and M index entries.
constexpr std::size_t NameOffsetsAt() {
  return kHeaderSize;
}
constexpr std::size_t NameTableAt(std::size_t n) {
  return kHeaderSize + 2 * n;
}
constexpr std::size_t IndexListAt(std::size_t n, std::size_t s) {
  return NameTableAt(n) + s;
}
constexpr std::size_t LocationsAt(std::size_t n, std::size_t s, std::size_t m) {
  return IndexListAt(n, s) + 2 * m;
}
constexpr std::size_t TextsAt(std::size_t n, std::size_t s, std::size_t m) {
  return LocationsAt(n, s, m) + kLocationSize * n;
}

}  // namespace vk::help::format
