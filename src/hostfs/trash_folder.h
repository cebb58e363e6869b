// The folders of the freedesktop.org trash, as file managers, gio and trash-cli share it: the
// home trash ($XDG_DATA_HOME/Trash) and the trash at the top directory of another file system
// ($topdir/.Trash/$uid or $topdir/.Trash-$uid), each with its files/ and info/, found and made
// where those tools look for them. Nothing in a trash folder is ever reached through a symlink,
// and a folder is used only when it is the user's alone: owned by the user and writable by
// nobody else (the shared .Trash excepted, which is the administrator's, sticky). A folder that
// fails is refused with a reason a person can act on.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>

#include "hostfs/identity.h"
#include "hostfs/unique_fd.h"

namespace vk::hostfs {

struct TrashFolder {
  std::string realPath;  // the folder holding files/ and info/, without symlinks
  // Where the original paths of its entries are written relative to: empty for the home trash,
  // whose paths are absolute; the top directory for the trash of a file system.
  std::string topDirectory;
  Identity id;
  UniqueFd folder;
  UniqueFd files;
  UniqueFd info;
};

// Whether the trash folder is made where it is missing (a run that moves into it), or only
// opened (--undo, which takes back from a trash that is there).
enum class TrashMaking : uint8_t { kMake, kOpenOnly };

// The device of the home trash at `path`, or of the nearest folder above it that exists: the
// home trash is made only for a file on its file system. 0 or the errno.
int HomeTrashDevice(const std::string& path, uint64_t& dev);

// Opens the home trash of user `uid` at the absolute `path`, making what is missing of it (mode
// 0700) with kMake. The folders above its last component are followed, as any configured path
// is; the trash folder itself, files/ and info/ must be directories of the user's, no
// symlinks, writable by nobody else. 0, or the errno and in `why` the reason.
int OpenHomeTrash(const std::string& path, uid_t uid, TrashMaking making, TrashFolder& out,
                  std::string& why);

// The top directory of the file system of the directory open at `dirFd`, whose real host path
// is `hostPath`: that directory or the nearest one above it that is the root of a mount. 0 or
// the errno.
int FindTopDirectory(int dirFd, const std::string& hostPath, UniqueFd& top, std::string& topPath);

// The two trash folders a file system may hold for a user at its top directory: $uid in the
// administrator's shared $topdir/.Trash, and the user's own $topdir/.Trash-$uid.
enum class TopTrash : uint8_t { kShared, kOwn };
std::string TopTrashPath(const std::string& topPath, uid_t uid, TopTrash which);

// Opens one of them at the top directory open at `topFd`, making what is missing with kMake:
// the shared one only when $topdir/.Trash is a directory with the sticky bit, no symlink. 0, or
// the errno and in `why` the reason.
int OpenTopTrashOf(int topFd, const std::string& topPath, uid_t uid, TopTrash which,
                   TrashMaking making, TrashFolder& out, std::string& why);

// The trash of user `uid` at the top directory open at `topFd`, as a move uses it: the shared
// one when it passes its checks, else the user's own. 0, or the errno and in `why` the reason
// the user's own was refused.
int OpenTopTrash(int topFd, const std::string& topPath, uid_t uid, TrashMaking making,
                 TrashFolder& out, std::string& why);

// The checks of an open trash folder, made again before each use: its three folders still the
// user's alone. 0, or the errno and in `why` the reason.
int CheckTrashFolder(const TrashFolder& folder, uid_t uid, std::string& why);

// Renames without ever replacing an entry at the target: 0 or the errno (EEXIST when the target
// is taken). Where the file system cannot rename that way, the target is looked at first; the
// trash folders are the user's own, so nobody else gets between the two.
int RenameNoReplace(int fromFd, const char* from, int toFd, const char* to);

}  // namespace vk::hostfs
