#include "host/error_lines.h"

#include <unistd.h>

#include <cerrno>

namespace vk::host {

bool WriteAllTo(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = ::write(fd, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    text.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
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
