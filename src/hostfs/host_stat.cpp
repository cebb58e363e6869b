/*
 * Reads a host entry's metadata with statx into the program's own record and sorts entries by
 * their mode bits. An entry can be looked at by name or through a descriptor that pins it; both
 * ways end in the same statx call.
 */
#include "hostfs/host_stat.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

#ifndef STATX_ATTR_MOUNT_ROOT
#define STATX_ATTR_MOUNT_ROOT 0x00002000
#endif

namespace vk::hostfs {

int StatAt(int dirFd, const char* name, HostStat& out) {
  struct statx stx {};
  int flags = AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT;
  // Without this flag an empty name fails with ENOENT instead of meaning dirFd itself.
  if (name[0] == '\0') flags |= AT_EMPTY_PATH;
  if (statx(dirFd, name, flags, STATX_BASIC_STATS | STATX_BTIME, &stx) != 0) return errno;
  out.mode = stx.stx_mode;
  out.size = stx.stx_size;
  out.mtimeSec = stx.stx_mtime.tv_sec;
  out.mtimeNsec = stx.stx_mtime.tv_nsec;
  out.ctimeSec = stx.stx_ctime.tv_sec;
  out.ctimeNsec = stx.stx_ctime.tv_nsec;
  // Major in the upper half, minor in the lower: 8 and 1 give 0x800000001.
  out.id.dev = (static_cast<uint64_t>(stx.stx_dev_major) << 32) | stx.stx_dev_minor;
  out.id.ino = stx.stx_ino;
  out.links = stx.stx_nlink;
  // A file system that reports no birth time leaves 0 here.
  out.id.birthNs = (stx.stx_mask & STATX_BTIME) != 0
                       ? stx.stx_btime.tv_sec * 1000000000LL + stx.stx_btime.tv_nsec
                       : 0;
  out.mountRootKnown = (stx.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) != 0;
  out.mountRoot = (stx.stx_attributes & STATX_ATTR_MOUNT_ROOT) != 0;
  return 0;
}

// With O_PATH and O_NOFOLLOW a symlink itself is opened, and the stat describes the entry held
// even if its name is reused meanwhile. Only running out of descriptors falls back to the name,
// leaving `held` empty; other errors are returned.
int LookAt(int dirFd, const char* name, HostStat& st, UniqueFd* held) {
  int err = 0;
  if (held != nullptr) {
    held->Reset(::openat(dirFd, name, O_PATH | O_NOFOLLOW | O_CLOEXEC));
    err = held->valid() ? StatFd(held->get(), st) : errno;
  }
  if (held == nullptr || err == EMFILE || err == ENFILE) err = StatAt(dirFd, name, st);
  return err;
}

Kind KindOf(const HostStat& st) {
  if (S_ISDIR(st.mode)) return Kind::kDirectory;
  if (S_ISREG(st.mode)) return Kind::kRegular;
  if (S_ISLNK(st.mode)) return Kind::kSymlink;
  return Kind::kOther;
}

bool IsDirectory(const HostStat& st) {
  return S_ISDIR(st.mode);
}
bool IsRegular(const HostStat& st) {
  return S_ISREG(st.mode);
}
bool IsSymlink(const HostStat& st) {
  return S_ISLNK(st.mode);
}

}  // namespace vk::hostfs
