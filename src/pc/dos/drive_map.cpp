// The default drive map and the map of --drive options.
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <string_view>

#include "pc/dos/dos.h"
#include "pc/dos/host_words.h"

namespace vk::dos {

namespace {

// File systems that are no disks: kernel views, memory and control groups, and the read-only
// images that package managers mount by the dozen.
bool IsDiskFileSystem(const MountInfoLine& m) {
  static constexpr std::array<std::string_view, 12> kNotDisks = {
      "proc",    "sysfs",  "devtmpfs", "devpts",  "tmpfs",      "cgroup",
      "cgroup2", "mqueue", "debugfs",  "tracefs", "securityfs", "squashfs"};
  if (std::find(kNotDisks.begin(), kNotDisks.end(), m.fsType) != kNotDisks.end()) return false;
  if (m.source.rfind("/dev/", 0) != 0) return false;  // a block device holds it
  for (std::string_view system : {"/proc", "/sys", "/dev"}) {
    if (m.mountPoint.rfind(system, 0) == 0 &&
        (m.mountPoint.size() == system.size() || m.mountPoint[system.size()] == '/')) {
      return false;
    }
  }
  struct stat st {};
  return ::stat(m.mountPoint.c_str(), &st) == 0 && S_ISDIR(st.st_mode);  // not a file bind
}

std::vector<DriveMapping> Floppies() {
  return {{'A', ""}, {'B', ""}};
}

}  // namespace

std::vector<DriveMapping> DefaultDriveMap() {
  std::vector<DriveMapping> map = Floppies();
  map.push_back({'C', "/"});
  std::vector<std::string> seen = {"/"};
  char letter = 'D';
  for (const MountInfoLine& m : ReadMountInfo()) {
    if (letter > 'Z') break;
    if (!IsDiskFileSystem(m)) continue;
    if (std::find(seen.begin(), seen.end(), m.mountPoint) != seen.end()) continue;
    seen.push_back(m.mountPoint);
    map.push_back({letter++, m.mountPoint});
  }
  return map;
}

std::vector<DriveMapping> DriveMapWith(const std::vector<DriveMapping>& mapped) {
  std::array<const DriveMapping*, 26> byLetter{};
  for (const DriveMapping& drive : mapped) {
    const char letter = static_cast<char>(drive.letter & ~0x20);  // either case
    if (letter >= 'A' && letter <= 'Z') byLetter[static_cast<std::size_t>(letter - 'A')] = &drive;
  }
  std::vector<DriveMapping> map;
  for (const DriveMapping& floppy : Floppies()) {
    if (byLetter[static_cast<std::size_t>(floppy.letter - 'A')] == nullptr) map.push_back(floppy);
  }
  for (std::size_t i = 0; i < byLetter.size(); ++i) {
    if (byLetter[i] != nullptr) map.push_back({static_cast<char>('A' + i), byLetter[i]->hostRoot});
  }
  std::sort(map.begin(), map.end(),
            [](const DriveMapping& a, const DriveMapping& b) { return a.letter < b.letter; });
  return map;
}

}  // namespace vk::dos
