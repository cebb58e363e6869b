// A clock for the directory tree and the DOS (Config::clock) that moves only when the test
// moves it, so that no test waits out the time the tree trusts what it saw.
#pragma once

#include <atomic>
#include <cstdint>

#include "hostfs/moment_clock.h"

namespace vk::test {

class ManualClock : public hostfs::MomentClock {
 public:
  explicit ManualClock(uint32_t startMs = 0) : nowMs_(startMs) {}
  uint32_t NowMs() const override { return nowMs_.load(std::memory_order_relaxed); }
  void Advance(uint32_t ms) { nowMs_.fetch_add(ms, std::memory_order_relaxed); }

 private:
  std::atomic<uint32_t> nowMs_;  // the threads that read ahead read it too
};

}  // namespace vk::test
