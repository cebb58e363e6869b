// Packed DOS time stamps of host times.
#pragma once

#include <cstdint>

namespace vk::dos {

struct PackedStamp {
  uint16_t date = 0;
  uint16_t time = 0;
};

// The packed stamp of a host time (seconds since the epoch) in local time, clamped to the years
// DOS can hold, 1980 to 2107.
PackedStamp StampOfHostTime(int64_t seconds);

// The host's real time now, in nanoseconds since the epoch (file times are of this clock).
int64_t RealNowNs();

}  // namespace vk::dos
