// Reads the names of an open host directory with getdents64 into a buffer that is reused from
// one directory to the next.
#pragma once

#include <cerrno>
#include <cstdint>
#include <string_view>
#include <vector>

#include "hostfs/host_stat.h"

namespace vk::hostfs {

// The host entry kinds a listing tells apart before it looks at an entry more closely.

class DirReader {
 public:
  DirReader();

  // Calls `visit(name, kind)` for every entry except "." and "..", from the start of the
  // directory (a descriptor read before is taken back to its start first). Returns 0 or the
  // errno of the failed read. `wholeReads`: the directory's file system gives in each read as
  // many entries as the buffer holds (WholeReads), so a read that left room for the longest
  // entry was the last one, and the read that would answer nothing is left out.
  template <typename Visit>
  int ForEach(int dirFd, bool readBefore, bool wholeReads, Visit&& visit);

  // Whether the file system of an open directory is one of those whose reads of a directory
  // stop only at its end or when the buffer is full: ext2/3/4 and tmpfs. Others (network and
  // user-space file systems, overlays) may give fewer and are read until a read gives nothing.
  static bool WholeReads(int dirFd);

 private:
  // Fills the buffer from the directory; returns the byte count, 0 at the end, -errno on error.
  long Fill(int dirFd);
  bool Rewind(int dirFd);
  static Kind KindOf(uint8_t dType);
  // The longest record a read gives: its header, a name of 255 bytes and its zero, aligned.
  static constexpr long kLongestRecord = 280;

  std::vector<char> buffer_;
};

template <typename Visit>
int DirReader::ForEach(int dirFd, bool readBefore, bool wholeReads, Visit&& visit) {
  if (readBefore && !Rewind(dirFd)) return errno;
  for (;;) {
    const long got = Fill(dirFd);
    if (got < 0) return static_cast<int>(-got);
    if (got == 0) return 0;
    for (long offset = 0; offset < got;) {
      const char* record = buffer_.data() + offset;
      uint16_t length = 0;
      __builtin_memcpy(&length, record + 16, sizeof length);
      const auto type = static_cast<uint8_t>(record[18]);
      const char* name = record + 19;
      offset += length;
      if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'))) continue;
      visit(std::string_view(name), KindOf(type));
    }
    if (wholeReads && got + kLongestRecord <= static_cast<long>(buffer_.size())) return 0;
  }
}

}  // namespace vk::hostfs
