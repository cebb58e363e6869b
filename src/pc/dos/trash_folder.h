// The folders of the freedesktop.org trash, as file managers, gio and trash-cli share it: the
// home trash ($XDG_DATA_HOME/Trash) and the trash at the top directory of another file system
// ($topdir/.Trash/$uid or $topdir/.Trash-$uid), each with its files/ and info/, found and made
// where those tools look for them. Nothing in a trash folder is ever reached through a symlink.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>

#include "pc/dos/identity.h"
#include "pc/dos/unique_fd.h"

namespace vk::dos {

struct TrashFolder {
  std::string realPath;  // the folder holding files/ and info/, without symlinks
  // Where the original paths of its entries are written relative to: empty for the home trash,
  // whose paths are absolute; the top directory for the trash of a file system.
  std::string topDirectory;
  Identity id;
  UniqueFd files;
  UniqueFd info;
};

// The device of the home trash at `path`, or of the nearest folder above it that exists: the
// home trash is made only for a file on its file system. 0 or the errno.
int HomeTrashDevice(const std::string& path, uint64_t& dev);

// Opens the home trash at the absolute `path`, making what is missing of it (mode 0700). The
// folders above its last component are followed, as any configured path is; the trash folder
// itself, files/ and info/ must be directories, not symlinks. 0 or the errno.
int OpenHomeTrash(const std::string& path, TrashFolder& out);

// The top directory of the file system of the directory open at `dirFd`, whose real host path
// is `hostPath`: that directory or the nearest one above it that is the root of a mount. 0 or
// the errno.
int FindTopDirectory(int dirFd, const std::string& hostPath, UniqueFd& top, std::string& topPath);

// Opens, making what is missing, the trash of user `uid` at the top directory open at `topFd`:
// $topdir/.Trash/$uid when $topdir/.Trash is a directory with the sticky bit (and no symlink),
// else $topdir/.Trash-$uid; the user's folder in either must be the user's own. 0 or the errno.
int OpenTopTrash(int topFd, const std::string& topPath, uid_t uid, TrashFolder& out);

// Renames without ever replacing an entry at the target: 0 or the errno (EEXIST when the target
// is taken). Where the file system cannot rename that way, the target is looked at first; the
// trash folders are the user's own, so nobody else gets between the two.
int RenameNoReplace(int fromFd, const char* from, int toFd, const char* to);

}  // namespace vk::dos
