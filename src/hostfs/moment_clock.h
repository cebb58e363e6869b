// The clock by which the DOS tells that it looked at something only a moment ago: a directory
// entered or compared with its listing that recently is taken to be unchanged without asking
// the host again (DirCache). Milliseconds of a clock that only goes forward; differences of two
// readings are right across its wrap. The host's monotonic clock is used where none is given;
// tests give one they move themselves.
#pragma once

#include <cstdint>

namespace vk::hostfs {

class MomentClock {
 public:
  virtual ~MomentClock() = default;
  virtual uint32_t NowMs() const = 0;
};

}  // namespace vk::hostfs
