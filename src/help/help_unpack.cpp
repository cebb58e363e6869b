#include "help/help_unpack.h"

namespace vk::help {

std::optional<std::size_t> UnpackInPlace(std::span<uint8_t> buffer, std::size_t packedLength,
                                         const UnpackTable& table) {
  if (packedLength > buffer.size()) return std::nullopt;
  const std::size_t start = buffer.size() - packedLength;
  std::size_t written = 0;
  // 0: a plain code comes next; 1 and 2: the low and the high half of an escaped byte.
  int escape = 0;
  uint8_t low = 0;
  for (std::size_t nibble = 0; nibble < 2 * packedLength; ++nibble) {
    const uint8_t byte = buffer[start + nibble / 2];
    const uint8_t code = nibble % 2 == 0 ? byte & 0x0F : byte >> 4;
    uint8_t out = 0;
    if (escape == 1) {
      low = code;
      escape = 2;
      continue;
    }
    if (escape == 2) {
      out = static_cast<uint8_t>(low | code << 4);
      escape = 0;
    } else if (code == format::kEscapeCode) {
      escape = 1;
      continue;
    } else {
      out = table[code];
    }
    // The packed bytes read to the end so far; the one whose low half was just read is not.
    const std::size_t consumed = (nibble + 1) / 2;
    if (written >= start + consumed) return std::nullopt;
    buffer[written++] = out;
  }
  return written;
}

std::size_t TextLength(std::span<const uint8_t> text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == format::kTextEnd) return i;
    if (text[i] == format::kCrossReference) i += 2;
  }
  return text.size();
}

}  // namespace vk::help
