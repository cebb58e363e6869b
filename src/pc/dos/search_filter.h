// What a search tells of an entry from its listing alone, before it looks at the entry: whether
// the attribute mask lets it out, and whether a walk of subdirectories goes into it.
#pragma once

#include <cstdint>
#include <string_view>

#include "pc/dos/dos.h"
#include "pc/dos/fcb_pattern.h"
#include "pc/dos/listing.h"

namespace vk::dos {

// DOS hands out hidden, system and directory entries only when the mask asks for each of
// their kinds; volume labels, asked for alone, do not exist here.
inline bool MaskAllows(uint8_t attributes, uint8_t mask) {
  if (mask == attr::kVolume) return false;
  return (attributes & (attr::kHidden | attr::kSystem | attr::kDirectory) & ~mask) == 0;
}

// What is known of an entry's attributes before it is looked at: never more than it has.
inline uint8_t KnownAttributes(const Entry& e, std::string_view hostName) {
  uint8_t attributes = hostName.front() == '.' ? attr::kHidden : 0;
  if (e.kind == Kind::kDirectory) attributes |= attr::kDirectory;
  if (e.kind == Kind::kOther) attributes |= attr::kSystem;
  return attributes;
}

// Whether a search of subdirectories with `pattern` and `mask` looks at the entry (looking at it
// may still refuse it: no directory, a mount point).
inline bool WalkLooksAt(const FcbPattern& pattern, uint8_t mask, const Listing& listing,
                        const Entry& e) {
  return !e.Has(Entry::kRemoved) && (e.kind == Kind::kDirectory || e.kind == Kind::kUnknown) &&
         pattern.Matches(e.name) && MaskAllows(KnownAttributes(e, listing.HostName(e)), mask);
}

}  // namespace vk::dos
