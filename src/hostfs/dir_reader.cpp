#include "hostfs/dir_reader.h"

#include <dirent.h>
#include <linux/magic.h>
#include <sys/statfs.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>

namespace vk::hostfs {

namespace {

constexpr std::size_t kBufferBytes = 256 * 1024;

}  // namespace

DirReader::DirReader() : buffer_(kBufferBytes) {}

bool DirReader::WholeReads(int dirFd) {
  struct statfs fs {};
  if (::fstatfs(dirFd, &fs) != 0) return false;
  return fs.f_type == EXT4_SUPER_MAGIC || fs.f_type == TMPFS_MAGIC;
}

bool DirReader::Rewind(int dirFd) {
  return ::lseek(dirFd, 0, SEEK_SET) == 0;
}

long DirReader::Fill(int dirFd) {
  for (;;) {
    const long got = ::syscall(SYS_getdents64, dirFd, buffer_.data(), buffer_.size());
    if (got >= 0) return got;
    if (errno != EINTR) return -errno;
  }
}

Kind DirReader::KindOf(uint8_t dType) {
  switch (dType) {
    case DT_DIR:
      return Kind::kDirectory;
    case DT_REG:
      return Kind::kRegular;
    case DT_LNK:
      return Kind::kSymlink;
    case DT_UNKNOWN:
      return Kind::kUnknown;
    default:
      return Kind::kOther;
  }
}

}  // namespace vk::hostfs
