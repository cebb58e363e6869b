// What a find-first/next search keeps between its calls: where it is in its directory's
// listing, and who the directories on its path were when it found something, to which a
// delete of what it found is bound.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "pc/dos/dir_node.h"
#include "pc/dos/fcb_pattern.h"
#include "pc/dos/host_words.h"
#include "pc/dos/name_key.h"
#include "pc/dos/stamp.h"

namespace vk::dos {

struct DotEntry {
  NameKey name;
  PackedStamp stamp;
};

struct SearchState {
  // The directory searched; another directory under its name ends the search.
  std::weak_ptr<DirNode> dir;
  Identity dirId;
  // The directories from the drive's root down to the one searched, as they were when the
  // search first handed out an entry of the listing.
  std::vector<Identity> path;
  // The subdirectory handed out last by a search of subdirectories.
  std::weak_ptr<DirNode> found;
  FcbPattern pattern;
  uint8_t mask = 0;
  DotEntry dots[2];
  int dotCount = 0;
  int dotNext = 0;
  uint64_t generation = 0;
  std::size_t pos = 0;
  NameKey last;  // the last name handed out
  bool started = false;
  bool exact = false;  // a pattern without wildcards: one lookup, no walk through the order
  bool directoriesOnly = false;
  bool matchingHost = false;  // aliases match only where their host names do too
  bool searchedOnly = false;  // going through the entries the searched names noted
  bool ended = false;
  std::string scratch;  // a host name in code page 437, while it is compared
};

// The state of a record's search, or null.
inline SearchState* SearchOf(const std::shared_ptr<void>& search) {
  return static_cast<SearchState*>(search.get());
}

}  // namespace vk::dos
