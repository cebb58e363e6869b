// What the program needs to know about a host entry, read with statx without following a symlink.
#pragma once

#include <cstdint>

#include "hostfs/identity.h"
#include "hostfs/unique_fd.h"

namespace vk::hostfs {

struct HostStat {
  uint32_t mode = 0;
  uint64_t size = 0;
  int64_t mtimeSec = 0;
  uint32_t mtimeNsec = 0;
  int64_t ctimeSec = 0;
  uint32_t ctimeNsec = 0;
  Identity id;
  uint64_t links = 0;
  bool mountRootKnown = false;  // the kernel tells whether this is the root of a mount
  bool mountRoot = false;
};

// statx of `name` relative to `dirFd` (or of `dirFd` itself when `name` is empty), never
// following a symlink or triggering an automount. Returns 0 or the errno.
int StatAt(int dirFd, const char* name, HostStat& out);
inline int StatFd(int fd, HostStat& out) {
  return StatAt(fd, "", out);
}

// What an entry is, as far as the program tells entries apart.
enum class Kind : uint8_t { kUnknown, kDirectory, kRegular, kSymlink, kOther };
Kind KindOf(const HostStat& st);

// Looks at the entry `name` of the open directory `dirFd` afresh, without following it: through
// a descriptor of the entry's own that `held` keeps (by its name when the process has none to
// spare, or without `held`). 0 or the errno (ENOENT: gone).
int LookAt(int dirFd, const char* name, HostStat& st, UniqueFd* held = nullptr);

bool IsDirectory(const HostStat& st);
bool IsRegular(const HostStat& st);
bool IsSymlink(const HostStat& st);

}  // namespace vk::hostfs
