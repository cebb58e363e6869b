// A file a journal says was moved into the trash, checked as far as --undo trusts it before it
// moves anything back, and as the clean-up of a killed run's leftovers trusts it before it
// removes an info file: the line is well formed, its name in the trash is one plain name; its
// path lies inside the drive it names, and its directory, reached name by name from the root
// without following a symlink, is still the very one it was; its trash folder is one this
// program would itself use for that path — the home trash (for a file on its file system) or a
// trash at the top directory of the path's file system — and passes the checks of a trash
// folder (the user's alone, no symlinks).
#pragma once

#include <sys/types.h>

#include <map>
#include <memory>
#include <string>

#include "host/records/journal_format.h"
#include "hostfs/trash_folder.h"
#include "hostfs/unique_fd.h"

namespace vk::host {

class TrashedFiles {
 public:
  // `homeTrash`: the home trash of the user's environment ($XDG_DATA_HOME/Trash), or empty.
  TrashedFiles(std::string homeTrash, uid_t uid);

  // Where a checked line leads.
  struct Place {
    int dirFd = -1;  // the file's old directory (held by the TrashedFiles)
    std::string name;
    hostfs::TrashFolder* folder = nullptr;  // its trash folder (held by the TrashedFiles)
  };
  // The checks above; false with the reason in `why`.
  bool Check(const JournalEntry& entry, Place& place, std::string& why);

  // What the file's info file in the trash says: its place, none (kMissing), another place, or
  // the start of what a run writes there for the file (kCutOff: a run killed while it wrote it).
  enum class Info : uint8_t { kAgrees, kMissing, kOtherPlace, kCutOff };
  Info InfoOf(const Place& place, const JournalEntry& entry) const;
  void RemoveInfo(const Place& place, const JournalEntry& entry) const;

 private:
  bool OpenDirectoryOf(const JournalEntry& entry, std::string& why);
  hostfs::TrashFolder* FolderFor(const JournalEntry& entry, std::string& why);

  std::string homeTrash_;
  uid_t uid_;
  // The directory of the line checked last: the lines of a run come directory by directory.
  std::string dirPath_;
  hostfs::UniqueFd dir_;
  // The top directory of its file system, once asked for.
  hostfs::UniqueFd top_;
  std::string topPath_;
  // The trash folders opened so far, or why one was refused.
  struct Opened {
    std::unique_ptr<hostfs::TrashFolder> folder;
    std::string why;
  };
  std::map<std::string, Opened> folders_;
};

// Whether `path` is absolute, without empty, "." or ".." components and without a NUL.
bool PlainAbsolutePath(const std::string& path);
// Whether `name` is one plain component: not empty, no "/", not "." or "..", no NUL.
bool PlainName(const std::string& name);

}  // namespace vk::host
