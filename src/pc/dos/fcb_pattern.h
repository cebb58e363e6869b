// Find-first patterns matched the way DOS matches them: on the 8 + 3 fields of a name. A `*`
// fills the rest of its field with `?` (characters after it in that field are ignored), a `?`
// matches any character or the blank padding, and a pattern without a dot has an empty
// extension, so it matches only names without one.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "pc/dos/name_key.h"

namespace vk::dos {

class FcbPattern {
 public:
  FcbPattern() = default;
  // `pattern` is the last component of a search path, code page 437, any case.
  explicit FcbPattern(std::string_view pattern);

  bool Matches(NameKey name) const;
  bool HasWildcards() const { return wild_; }
  // For a pattern without wildcards: the one name it matches.
  NameKey ExactName() const;

 private:
  std::array<uint8_t, 11> fields_{};
  bool wild_ = false;
};

// The 11 blank-padded FCB fields of a DOS name ("." and ".." keep their dots in the name field).
std::array<uint8_t, 11> FcbFields(NameKey name);

}  // namespace vk::dos
