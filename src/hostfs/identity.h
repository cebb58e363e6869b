// Who a host entry is: its device, its inode and, where the file system records it, its birth
// time, so that an inode number reused by a new file is not taken for the old one.
#pragma once

#include <cstdint>

namespace vk::hostfs {

struct Identity {
  uint64_t dev = 0;
  uint64_t ino = 0;
  int64_t birthNs = 0;  // 0 when unknown
  bool Known() const { return ino != 0; }
  bool SameAs(const Identity& other) const {
    return dev == other.dev && ino == other.ino &&
           (birthNs == 0 || other.birthNs == 0 || birthNs == other.birthNs);
  }
};

}  // namespace vk::hostfs
