// The clock by which the DOS tells that it looked at something only a moment ago: a directory
// entered or compared with its listing that recently is taken to be unchanged without asking
// the host again (DirCache). Milliseconds of a clock that only goes forward; differences of two
// readings are right across its wrap. The host's monotonic clock is used where none is given;
// tests give one they move themselves. It is read from the threads that read directories ahead
// too.
#pragma once

#include <time.h>

#include <cstdint>

namespace vk::hostfs {

class MomentClock {
 public:
  virtual ~MomentClock() = default;
  virtual uint32_t NowMs() const = 0;
};

// Milliseconds of the host's clock that only goes forward; differences of two are right across
// its wrap.
inline uint32_t HostNowMs() {
  struct timespec ts {};
  clock_gettime(CLOCK_MONOTONIC_COARSE, &ts);
  return static_cast<uint32_t>(static_cast<uint64_t>(ts.tv_sec) * 1000 +
                               static_cast<uint64_t>(ts.tv_nsec) / 1000000);
}

}  // namespace vk::hostfs
