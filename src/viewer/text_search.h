// The search for a text in the viewed file, byte for byte, upper-casing both sides when case is
// to be ignored (a–z and the national letters of the code page: ä finds Ä). It streams the file
// through one buffer of 64 KB of its own, taken for the search and given back after it, and
// skips ahead by the pattern's length where it can, so that a search through gigabytes takes
// about as long as reading them. A watch, when given, is asked before each buffer (scan_watch.h)
// and may stop the search, which then finds nothing.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "viewer/scan_watch.h"
#include "viewer/viewed_file.h"

namespace vk::viewer {

class TextSearch {
 public:
  // `watch` is not owned; none: the search always runs to its end.
  TextSearch(std::string_view pattern, bool ignoreCase, ScanWatch* watch = nullptr);

  // The first occurrence that starts at or after `from`.
  std::optional<uint64_t> Forward(ViewedFile& file, uint64_t from);
  // The occurrence that ends nearest before `before` (its last byte lies before it).
  std::optional<uint64_t> Backward(ViewedFile& file, uint64_t before);

  bool readFailed() const { return readFailed_; }

 private:
  // Whether the search goes on, `done` of `total` bytes behind it.
  bool Going(uint64_t done, uint64_t total) {
    return watch_ == nullptr || watch_->Going(ScanKind::kSearch, done, total);
  }
  bool MatchesAt(const uint8_t* bytes) const;
  // The first (last) match in bytes[0 .. length), as an index.
  std::optional<std::size_t> FirstIn(const uint8_t* bytes, std::size_t length) const;
  std::optional<std::size_t> LastIn(const uint8_t* bytes, std::size_t length) const;

  std::string pattern_;  // upper-cased when case is ignored
  std::array<uint8_t, 256> fold_{};
  std::array<std::size_t, 256> skipAhead_{};  // by the byte under the pattern's last place
  std::array<std::size_t, 256> skipBack_{};   // by the byte under the pattern's first place
  ScanWatch* watch_ = nullptr;
  bool readFailed_ = false;
};

}  // namespace vk::viewer
