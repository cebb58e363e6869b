// A length-prefixed text of fixed width, byte for byte as it is kept in records and files: a
// length byte, then `Width` character bytes. Storing cuts to the width; the bytes behind the
// length are not part of the value and keep whatever they hold, so a record that is loaded and
// saved again comes back unchanged.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vk::util {

template <std::size_t Width>
struct FixedText {
  static_assert(Width >= 1 && Width <= 255);
  static constexpr std::size_t kWidth = Width;

  uint8_t length = 0;
  std::array<char, Width> chars{};

  // The value; a length byte above the width counts as the width.
  std::string Value() const {
    return std::string(chars.data(), std::min<std::size_t>(length, Width));
  }
  bool Empty() const { return length == 0; }

  // Stores the first `Width` characters of the text.
  void Assign(std::string_view text) {
    const std::size_t n = std::min(text.size(), Width);
    std::copy_n(text.data(), n, chars.data());
    length = static_cast<uint8_t>(n);
  }
};

}  // namespace vk::util
