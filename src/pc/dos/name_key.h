// A DOS name of at most 12 characters packed into 12 zero-padded bytes. Comparing two keys
// compares the names byte by byte (a shorter name sorts before its longer continuations), and
// a name fits in two machine words, so listings sort and hash names without allocating.
#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace vk::dos {

struct NameKey {
  uint64_t hi = 0;  // bytes 0..7, first byte highest
  uint32_t lo = 0;  // bytes 8..11

  // The key of a name; bytes beyond the twelfth are not kept (callers check the length).
  static NameKey From(std::string_view name);

  char At(std::size_t i) const;
  std::size_t Length() const;
  std::string Text() const;
  bool Empty() const { return hi == 0; }
  std::size_t Hash() const;

  friend bool operator==(const NameKey&, const NameKey&) = default;
  friend auto operator<=>(const NameKey&, const NameKey&) = default;
};

struct NameKeyHash {
  std::size_t operator()(NameKey key) const { return key.Hash(); }
};

// Hashes host names given as std::string or std::string_view alike.
struct HostNameHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view name) const {
    return std::hash<std::string_view>{}(name);
  }
};

}  // namespace vk::dos
