// Where a directory is: the proof a delete needs that the directory an entry was found in is,
// as the host has it at that moment, still reached from the drive's root through the very
// directories it was reached through then — no directory on the way renamed, swapped, replaced
// by a symlink or covered by a mount.
//
// Looking at every level afresh costs a statx per directory on the way for every file deleted.
// Instead, each directory on the way is watched (inotify) for the removal, renaming or
// replacement of the entry that leads on, and the mount table for any change (its poll): one
// level is looked at afresh once, after the watch on its parent stood, and again only when an
// event says that something there could have changed. What cannot be watched (no inotify, no
// /proc, no room for another watch) is looked at afresh as before.
#pragma once

#include <memory>
#include <vector>

#include "hostfs/dir_tree.h"
#include "hostfs/identity.h"
#include "hostfs/unique_fd.h"

namespace vk::hostfs {

class PlaceWatch {
 public:
  // `watch` false: every level is looked at afresh for every delete.
  explicit PlaceWatch(bool watch = true) : wanted_(watch) {}
  PlaceWatch(const PlaceWatch&) = delete;
  PlaceWatch& operator=(const PlaceWatch&) = delete;

  // 0 when the directories from the drive's root down to `dir` are now exactly those `path`
  // holds, root first, and `dir` is open under its identity; otherwise the error of
  // DirTree::Reaches (ENOENT: a name on the way is gone; ESTALE: it leads elsewhere).
  int Holds(DirTree& tree, HostDir& dir, const std::vector<Identity>& path);

 private:
  struct Level {
    std::shared_ptr<HostDir> node;
    int wd = -1;  // the watch on this directory for the entry of the next level
  };

  // Starts watching anew (dropping every watch set so far).
  bool Start();
  // Takes in what happened since the last look: proven levels from the first one touched on
  // are proven no more.
  void Drain();
  // A watch on the open directory `fd`; -1 when none can be set.
  int Watch(int fd);

  bool wanted_;
  bool started_ = false;
  bool usable_ = false;
  UniqueFd events_;  // inotify
  UniqueFd mounts_;  // /proc/self/mountinfo, readable with a priority event on a change
  UniqueFd cwd_;     // the working directory, to go back to after a watch was set from within
  std::vector<Level> levels_;
  std::size_t watches_ = 0;  // set since the instance was made
  // Levels 1..proven_ are proven: each one's name in its parent held it when looked at after
  // the watch on the parent stood, and nothing since touched that name or a mount.
  std::size_t proven_ = 0;
  std::vector<HostDir*> chain_;
  std::vector<char> buffer_;
};

}  // namespace vk::hostfs
