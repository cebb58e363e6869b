// The names the program is about to search every directory of a walk for (the rules of a clean-up
// run, "*.BAK", "*.TMP"). A directory read meanwhile notes its entries that match one of them, so
// that a search for one of them goes through those alone, and keeps them when the rest of its
// listing has to leave the cache.
#pragma once

#include <cstdint>
#include <vector>

#include "pc/dos/fcb_pattern.h"
#include "pc/dos/name_key.h"

namespace vk::dos {

struct SearchedNames {
  uint32_t id = 0;  // tells the names of one walk from those of another
  std::vector<FcbPattern> patterns;

  // Whether a search with this pattern finds only entries these names note.
  bool Covers(const FcbPattern& pattern) const {
    for (const FcbPattern& p : patterns) {
      if (p == pattern) return true;
    }
    return false;
  }
  // Whether a DOS name matches one of them (as find-first matches).
  bool Matches(NameKey name) const {
    if (patterns.empty()) return false;
    const FcbFields fields(name);
    for (const FcbPattern& p : patterns) {
      if (p.Matches(fields)) return true;
    }
    return false;
  }
};

}  // namespace vk::dos
