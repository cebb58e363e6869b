// Lines for standard error. While the terminal shows the DOS screen, standard error is that
// terminal too: held (Hold), the lines wait until the terminal is given back (Release) and then
// go out in their order, so that none is drawn over the program's screen.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vk::host {

class ErrorLines {
 public:
  explicit ErrorLines(int fd = 2) : fd_(fd) {}
  ErrorLines(const ErrorLines&) = delete;
  ErrorLines& operator=(const ErrorLines&) = delete;

  void Hold() { hold_ = true; }
  // One line, without its line break.
  void Write(std::string_view line);
  // Writes what was held; from now on lines go out at once.
  void Release();

 private:
  int fd_;
  bool hold_ = false;
  std::vector<std::string> held_;
};

// Writes all of `text` to `fd`; false when it could not.
bool WriteAllTo(int fd, std::string_view text);

}  // namespace vk::host
