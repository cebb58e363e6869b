/*
 * Reads the kernel's mount list whole, cuts it into lines and blank-separated fields, and keeps
 * three fields of each complete line. Fields are split before their escapes are decoded, so an
 * escaped blank does not break a path apart. The lookup fills its set on the first call and
 * answers from that snapshot afterwards.
 */
#include "hostfs/mount_info.h"

#include <fcntl.h>
#include <unistd.h>

#include "hostfs/unique_fd.h"

namespace vk::hostfs {

namespace {

std::string Unescape(std::string_view field) {
  std::string out;
  out.reserve(field.size());
  for (std::size_t i = 0; i < field.size(); ++i) {
    // For \040 the value is 0*64 + 4*8 + 0 = 32, a blank; a backslash with fewer than three
    // characters after it is copied as it stands.
    if (field[i] == '\\' && i + 3 < field.size() && field[i + 1] >= '0' && field[i + 1] <= '7') {
      const int value = (field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0');
      out.push_back(static_cast<char>(value));
      i += 3;
    } else {
      out.push_back(field[i]);
    }
  }
  return out;
}

std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t pos = 0;
  while (pos < line.size()) {
    const std::size_t end = line.find(' ', pos);
    const std::size_t stop = end == std::string_view::npos ? line.size() : end;
    if (stop > pos) fields.push_back(line.substr(pos, stop - pos));
    pos = stop + 1;
  }
  return fields;
}

}  // namespace

std::vector<MountInfoLine> ParseMountInfo(std::string_view text) {
  std::vector<MountInfoLine> mounts;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    const std::vector<std::string_view> fields = Fields(text.substr(pos, end - pos));
    pos = end + 1;
    // id parent major:minor root mount-point options [optional…] - type source super-options
    std::size_t separator = 6;
    while (separator < fields.size() && fields[separator] != "-") ++separator;
    // The optional fields vary in number, so type and source are counted from the "-": with none
    // it is field 6, and they are 7 and 8. A line without both is skipped.
    if (fields.size() < 5 || separator + 2 >= fields.size()) continue;
    mounts.push_back(
        {Unescape(fields[4]), std::string(fields[separator + 1]), Unescape(fields[separator + 2])});
  }
  return mounts;
}

std::vector<MountInfoLine> ReadMountInfo() {
  UniqueFd fd(::open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC));
  if (!fd.valid()) return {};
  std::string text;
  char chunk[8192];
  for (;;) {
    const ssize_t got = ::read(fd.get(), chunk, sizeof chunk);
    if (got <= 0) break;
    text.append(chunk, static_cast<std::size_t>(got));
  }
  return ParseMountInfo(text);
}

bool MountTable::IsMountPoint(const std::string& hostPath) {
  if (!loaded_) {
    for (MountInfoLine& line : ReadMountInfo()) points_.insert(std::move(line.mountPoint));
    // Set even when nothing could be read, so an empty table is not read again.
    loaded_ = true;
  }
  return points_.count(hostPath) != 0;
}

}  // namespace vk::hostfs
