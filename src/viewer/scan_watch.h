// What a far scan of the viewed file tells whoever waits for it. Before each stretch it streams
// (64 KB) a scan says how far it has come and asks whether to go on; once told to stop, it
// returns at once with what it has, and every scan after it in the same command stops too, so
// that a command cut short comes back quickly. The scans through the pages near the view never
// ask: they are short.
#pragma once

#include <cstdint>

namespace vk::viewer {

// What a scan is for, as the person waiting is told.
enum class ScanKind : uint8_t {
  kLines,   // finding line starts and counting lines
  kSearch,  // looking for the search string
};

class ScanWatch {
 public:
  virtual ~ScanWatch() = default;

  // `done` of the `total` bytes the scan has to look through are behind it. False: stop now.
  virtual bool Going(ScanKind kind, uint64_t done, uint64_t total) = 0;
  // Whether a scan was told to stop in the command under way; what it found is then not the
  // whole answer.
  virtual bool stopped() const = 0;
};

}  // namespace vk::viewer
