// The counters of a clean-up run: files found and their bytes, files deleted and the bytes
// freed. Cleared at start and at the start of every run, kept afterwards for the status report.
// 64-bit, so that the sums of a large drive stay right.
#pragma once

#include <cstdint>

namespace vk::run {

struct RunStatistics {
  int64_t filesFound = 0;
  int64_t bytesFound = 0;
  int64_t filesDeleted = 0;
  int64_t bytesFreed = 0;

  void Clear() { *this = RunStatistics{}; }
};

}  // namespace vk::run
