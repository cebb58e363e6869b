// Find-first patterns matched the way DOS matches them: on the 8 + 3 fields of a name. A `*`
// fills the rest of its field with `?` (characters after it in that field are ignored), a `?`
// matches any character or the blank padding, and a pattern without a dot has an empty
// extension, so it matches only names without one. A dot after the extension ("A.BAK.") makes
// a pattern that matches nothing.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "pc/dos/name_key.h"

namespace vk::dos {

// The 11 blank-padded FCB fields of a DOS name ("." and ".." keep their dots in the name field),
// held in two words so that a pattern compares them at once.
struct FcbFields {
  explicit FcbFields(NameKey name);
  std::array<uint8_t, 11> Bytes() const;
  uint64_t words[2] = {0, 0};  // bytes 0..7 and 8..10 of the fields, first byte lowest
};

class FcbPattern {
 public:
  FcbPattern() = default;
  // `pattern` is the last component of a search path, code page 437, any case.
  explicit FcbPattern(std::string_view pattern);

  bool Matches(NameKey name) const { return Matches(FcbFields(name)); }
  bool Matches(const FcbFields& fields) const {
    return !nothing_ && ((fields.words[0] ^ value_[0]) & care_[0]) == 0 &&
           ((fields.words[1] ^ value_[1]) & care_[1]) == 0;
  }
  bool HasWildcards() const { return wild_; }
  bool MatchesNothing() const { return nothing_; }
  // For a pattern without wildcards: the one name it matches.
  NameKey ExactName() const;

  // Whether a host name matches the pattern field by field, case ignored: the name field
  // against what stands before the name's last dot, the extension field against what follows
  // it, however long each is. A `*` takes the rest of its part; without one a part must not be
  // longer than its field. `scratch` is working space.
  bool MatchesHostName(std::string_view hostName, std::string& scratch) const;

 private:
  // Field 0 is the name (8 characters), field 1 the extension (3).
  bool PartMatches(std::size_t field, std::string_view part) const;

  void Pack();

  std::array<uint8_t, 11> fields_{};
  std::array<uint8_t, 2> star_{8, 3};  // where a `*` stood in the name and extension field
  bool wild_ = false;
  bool nothing_ = false;
  // The fields as FcbFields holds them, and which of their bytes must be equal (not a `?`).
  uint64_t value_[2] = {0, 0};
  uint64_t care_[2] = {~uint64_t{0}, 0xFFFFFF};

  friend bool operator==(const FcbPattern& a, const FcbPattern& b) {
    return a.fields_ == b.fields_ && a.star_ == b.star_ && a.nothing_ == b.nothing_;
  }
};

}  // namespace vk::dos
