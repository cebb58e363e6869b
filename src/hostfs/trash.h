// Moving what a search found into the freedesktop.org trash instead of deleting it. The entry
// goes into the home trash when it is on the home trash's file system (and mount), else into the
// trash at the top of its own file system; it is renamed there from the directory descriptor the
// delete already holds, so it never leaves its file system and is never copied. Its .trashinfo file
// is made first, under a name of its own (O_EXCL), so that two programs trashing at once never
// take the same name; the sink hears of the move before the info file is made, and again when
// it did not happen. An entry that cannot be moved stays where it is, and is never deleted
// instead; the sink hears why. Each trash folder is checked before each move: it must still be
// the user's alone.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "hostfs/host_dir.h"
#include "hostfs/host_stat.h"
#include "hostfs/removal_sink.h"
#include "hostfs/trash_folder.h"
#include "hostfs/trash_info.h"

namespace vk::hostfs {

class Trash {
 public:
  // `homeTrash`: the home trash folder ($XDG_DATA_HOME/Trash), absolute; empty for none.
  // `sink` (not owned, may be null) hears of each move before it is made.
  Trash(std::string homeTrash, RemovalSink* sink);

  // Moves the entry `name` of `dir` (host path `dirPath`; the entry's own in
  // `removal.hostPath`), just looked at (`st`, LookBeforeRemoving), into a trash folder of its
  // file system, and says where in `removal`. 0 or an errno: ENOENT when the entry is gone;
  // EACCES when it lies in a trash folder itself or no trash folder takes it; EXDEV when no
  // trash is on its file system; EIO when the sink could not record the move.
  int Move(HostDir& dir, const char* name, const HostStat& st, std::string_view dirPath,
           Removal& removal);

 private:
  // Whether `dev` is the file system of the home trash (or of the folder it will be made in).
  bool OnHomeDevice(uint64_t dev);
  // The home trash, made when missing; null, with the reason, when it cannot be had.
  TrashFolder* Home(std::string& why);
  // The trash at the top of the file system of `dir`'s drive, or null with the reason.
  TrashFolder* Top(HostDir& dir, std::string& why);
  // Forgets the folder of the home trash or of `dir`'s drive, so that it is opened afresh.
  void Forget(bool home, const HostDir& dir);
  // Moves the entry `name` of `dir` into `folder`, saying where in `removal`; 0 or an errno,
  // EXDEV when the folder lies on another mount, ENOTDIR when the folder is gone; `why` for a
  // failure a person can act on.
  int MoveInto(TrashFolder& folder, HostDir& dir, const std::string& name, Removal& removal,
               std::string& why);

  std::string homePath_;
  bool homeDevKnown_ = false;
  uint64_t homeDev_ = 0;
  std::unique_ptr<TrashFolder> home_;
  std::unordered_map<const DriveRoot*, std::unique_ptr<TrashFolder>> tops_;
  uid_t uid_;
  RemovalSink* sink_;
};

}  // namespace vk::hostfs
