// The removal of one entry of a directory of the tree, the one way the program deletes what a
// search found: the entry is looked at afresh through a descriptor of its own (O_PATH, nothing
// followed); only when it is no directory and still the entry found (its identity) is it
// unlinked from the directory's descriptor, or moved into the trash (Trash). The sink hears of
// each entry that went, right after it went (and of a move into the trash before it is made).
// An unlinked file is freed by the host in the background (BackgroundClose).
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "hostfs/background_close.h"
#include "hostfs/dir_tree.h"
#include "hostfs/host_stat.h"
#include "hostfs/identity.h"
#include "hostfs/removal_sink.h"
#include "hostfs/trash.h"
#include "hostfs/unique_fd.h"

namespace vk::hostfs {

// The same before the entry is removed: ESTALE when it is a directory or no longer `expected`
// (any entry will do when `expected` is not known).
int LookBeforeRemoving(const HostDir& dir, const char* name, const Identity& expected, HostStat& st,
                       UniqueFd* held = nullptr);

class Removals {
 public:
  // `trash`: entries go into the trash (`homeTrash`: the home trash folder, absolute; empty for
  // none) instead of being deleted. `sink` (not owned, may be null) hears of each removal.
  Removals(bool trash, const std::string& homeTrash, RemovalSink* sink);

  // Removes the entry `name` of `dir`, provided it is still `expected` and no directory;
  // `label` is what the program calls it (a DOS path), for the sink. `st` is what the look
  // before the removal saw (its mode 0 when there was none). 0 or an errno: ENOENT gone; ESTALE
  // not the entry found, or a directory; EXDEV, EACCES and the like when the trash takes it not;
  // EIO when the sink could not record the move into the trash (the entry stays).
  int Remove(DirTree& tree, HostDir& dir, const char* name, const Identity& expected,
             std::string_view label, HostStat& st);
  // Returns once the host has freed every file unlinked so far.
  void Settle() { freeing_.Settle(); }

 private:
  std::unique_ptr<Trash> trash_;  // null: deleting deletes
  RemovalSink* sink_;
  BackgroundClose freeing_;
};

}  // namespace vk::hostfs
