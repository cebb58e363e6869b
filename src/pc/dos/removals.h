// What a delete of what a search found does with the entry: unlinks it, or moves it into the
// trash (Config::trash), and tells the sink (Config::removals) of each entry that went. An
// unlinked file is freed by the host in the background (BackgroundClose).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "pc/dos/dir_cache.h"
#include "pc/dos/host_words.h"
#include "pc/dos/trash.h"

namespace vk::dos {

class Removals {
 public:
  Removals(bool trash, const std::string& homeTrash, RemovalSink* sink);

  // Looks at entry `entry` of `dir` afresh (DirCache::LookBeforeRemoving), then, provided it is
  // still `expected`, deletes it with `unlink` or moves it into the trash; a DOS error code.
  using Unlinker = int (*)(DirCache&, DirNode&, uint32_t);
  int Remove(DirCache& cache, DirNode& dir, uint32_t entry, const Identity& expected,
             std::string_view dosPath, Unlinker unlink);
  // Returns once the host has freed every file unlinked so far.
  void Settle() { freeing_.Settle(); }

 private:
  std::unique_ptr<Trash> trash_;  // null: deleting deletes
  RemovalSink* sink_;
  BackgroundClose freeing_;
};

}  // namespace vk::dos
