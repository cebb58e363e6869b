#include "pc/dos/name_key.h"

namespace vk::dos {

NameKey NameKey::From(std::string_view name) {
  NameKey key;
  for (std::size_t i = 0; i < name.size() && i < 12; ++i) {
    const uint64_t byte = static_cast<uint8_t>(name[i]);
    if (i < 8) {
      key.hi |= byte << (8 * (7 - i));
    } else {
      key.lo |= static_cast<uint32_t>(byte) << (8 * (11 - i));
    }
  }
  return key;
}

char NameKey::At(std::size_t i) const {
  if (i < 8) return static_cast<char>((hi >> (8 * (7 - i))) & 0xFF);
  if (i < 12) return static_cast<char>((lo >> (8 * (11 - i))) & 0xFF);
  return 0;
}

std::size_t NameKey::Length() const {
  std::size_t n = 0;
  while (n < 12 && At(n) != 0) ++n;
  return n;
}

std::string NameKey::Text() const {
  std::string text;
  for (std::size_t i = 0; i < 12; ++i) {
    const char c = At(i);
    if (c == 0) break;
    text.push_back(c);
  }
  return text;
}

std::size_t NameKey::Hash() const {
  // Both words through a full 64-bit mixer: names of one directory often differ only in a few
  // bits of one word (numeric tails), and the table takes the low bits of the hash.
  auto mix = [](uint64_t x) {
    x ^= x >> 30;
    x *= 0xBF58476D1CE4E5B9ull;
    x ^= x >> 27;
    x *= 0x94D049BB133111EBull;
    x ^= x >> 31;
    return x;
  };
  return static_cast<std::size_t>(mix(hi ^ mix(static_cast<uint64_t>(lo) + 0x9E3779B97F4A7C15ull)));
}

}  // namespace vk::dos
