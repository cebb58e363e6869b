// What the test hosts throw where a real host would block forever or end the process.
#pragma once

#include <stdexcept>
#include <string>

namespace vk::host {

// The program waits for input the script does not give, or keeps busy without taking input for
// longer than the console allows. what() holds the reason, a dump of the screen and the cursor.
class ScriptExhausted : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The program ended with an exit code (Host::Exit).
class ProgramExit : public std::runtime_error {
 public:
  explicit ProgramExit(int exitCode)
      : std::runtime_error("program exit " + std::to_string(exitCode)), code(exitCode) {}
  int code;
};

}  // namespace vk::host
