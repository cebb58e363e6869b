// The mounts of this process as /proc/self/mountinfo lists them.
#pragma once

#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace vk::hostfs {

struct MountInfoLine {
  std::string mountPoint;  // octal escapes (\040 for a blank) decoded
  std::string fsType;
  std::string source;
};

std::vector<MountInfoLine> ParseMountInfo(std::string_view text);
// The mounts of this process, in mount order; empty when /proc is not there.
std::vector<MountInfoLine> ReadMountInfo();

// The set of mount points, read once when first asked: the last resort for telling a bind mount
// of the same file system from a plain directory, where the kernel's statx cannot tell.
class MountTable {
 public:
  bool IsMountPoint(const std::string& hostPath);

 private:
  bool loaded_ = false;
  std::unordered_set<std::string> points_;
};

}  // namespace vk::hostfs
