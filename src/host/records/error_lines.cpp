#include "host/records/error_lines.h"

#include <unistd.h>

#include <cerrno>

#include "hostfs/write_all.h"

namespace vk::host {

bool WriteAllTo(int fd, std::string_view text) {
  return hostfs::WriteAll(fd, text.data(), text.size());
}

void ErrorLines::Write(std::string_view line) {
  std::string text(line);
  text.push_back('\n');
  if (hold_) {
    held_.push_back(std::move(text));
  } else {
    WriteAllTo(fd_, text);
  }
}

void ErrorLines::Release() {
  hold_ = false;
  for (const std::string& text : held_) WriteAllTo(fd_, text);
  held_.clear();
}

}  // namespace vk::host
