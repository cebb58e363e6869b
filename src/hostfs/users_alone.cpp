/*
 * Judges an open entry by one fstat of its descriptor: type first, then owner, then write bits,
 * and the first test that fails gives the errno and the reason. Others may have read access: mode
 * 0755 passes, 0775 does not.
 */
#include "hostfs/users_alone.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace vk::hostfs {

int CheckUsersAlone(int fd, EntryKind kind, uid_t uid, const std::string& what, std::string& why) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    const int e = errno;
    why = "cannot look at " + what + ": " + std::strerror(e);
    return e;
  }
  const bool folder = kind == EntryKind::kFolder;
  if (folder ? !S_ISDIR(st.st_mode) : !S_ISREG(st.st_mode)) {
    why = what + (folder ? " is no folder" : " is no regular file");
    return folder ? ENOTDIR : EPERM;
  }
  if (st.st_uid != uid) {
    why = what + " belongs to another user (uid " + std::to_string(st.st_uid) + ")";
    return EPERM;
  }
  if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
    // Four octal digits and the NUL fit.
    char mode[8];
    std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(st.st_mode & 07777));
    why = what + " may be written by others (mode " + mode + ")";
    return EPERM;
  }
  return 0;
}

}  // namespace vk::hostfs
