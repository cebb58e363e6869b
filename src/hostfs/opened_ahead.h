// A directory opened ahead of the one who will use it (ReadAhead): its descriptor, what the host
// said of it right after it was opened, and when that was (a MomentClock's milliseconds).
#pragma once

#include <cstdint>

#include "hostfs/host_stat.h"
#include "hostfs/unique_fd.h"

namespace vk::hostfs {

struct OpenedAhead {
  UniqueFd fd;
  HostStat st;
  uint32_t seenMs = 0;
};

}  // namespace vk::hostfs
