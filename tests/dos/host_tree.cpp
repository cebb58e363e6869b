#include "dos/host_tree.h"

#include <sys/mount.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <stdexcept>

namespace vk::dos::test {

std::string HostTree::File(std::string_view relative, std::string_view content, mode_t mode) {
  std::string path = TempDir::File(relative, content);
  Chmod(relative, mode);
  return path;
}

void HostTree::Remove(std::string_view relative) {
  const std::string path = Path(relative);
  if (std::remove(path.c_str()) != 0) {
    throw std::runtime_error("remove " + path + ": " + std::strerror(errno));
  }
}

std::vector<std::string> HostTree::Files() const {
  std::vector<std::string> files;
  const std::filesystem::path top(root());
  for (const auto& entry : std::filesystem::recursive_directory_iterator(top)) {
    if (!std::filesystem::is_regular_file(entry.symlink_status())) continue;
    const std::string relative = entry.path().lexically_relative(top).string();
    files.push_back(relative + "=" + Read(relative));
  }
  std::sort(files.begin(), files.end());
  return files;
}

Config ConfigOn(const HostTree& tree) {
  Config config;
  config.drives = DriveMapWith({{'C', tree.root()}});
  config.hostWorkingDirectory = tree.root();
  config.hostExecutable = tree.Path("VESKARO");
  return config;
}

Config ConfigOn(const HostTree& c, const HostTree& d) {
  Config config = ConfigOn(c);
  config.drives = DriveMapWith({{'C', c.root()}, {'D', d.root()}});
  return config;
}

std::vector<std::string> Find(Dos& dos, std::string_view pattern, uint8_t mask,
                              bool withAttributes) {
  std::vector<std::string> found;
  FindRecord record;
  for (bool more = dos.FindFirst(pattern, mask, record); more; more = dos.FindNext(record)) {
    std::string line = record.name;
    if (withAttributes) {
      char hex[8];
      std::snprintf(hex, sizeof hex, " %02X", record.attr);
      line += hex;
    }
    found.push_back(line);
  }
  return found;
}

void LetClockTick() {
  ::usleep(20 * 1000);
}

ScopedMount::ScopedMount(const std::string& source, const std::string& target, const char* type,
                         unsigned long flags)
    : target_(target) {
  mounted_ = ::mount(source.c_str(), target.c_str(), type, flags, nullptr) == 0;
}

ScopedMount::~ScopedMount() {
  if (mounted_) ::umount2(target_.c_str(), MNT_DETACH);
}

int RunAsNobody(const std::function<int()>& body) {
  return vk::test::RunUnprivileged([&body] { return body(); });
}

}  // namespace vk::dos::test
