// A lock for what many threads hold for a few hundred nanoseconds at a time: a thread that finds
// it taken spins a moment and then yields its core, instead of sleeping until it is woken, so
// that giving the lock back never costs a system call (a wake costs about what reading a small
// directory does).
#pragma once

#include <sched.h>

#include <atomic>

namespace vk::hostfs {

// Tells the processor that the thread waits in a loop, so that it spends less on it.
inline void CpuRelax() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#elif defined(__aarch64__) || defined(__arm__)
  asm volatile("yield" ::: "memory");
#else
  std::atomic_signal_fence(std::memory_order_seq_cst);
#endif
}

class SpinLock {
 public:
  void lock() {
    for (;;) {
      if (!locked_.exchange(true, std::memory_order_acquire)) return;
      for (int spins = 0; locked_.load(std::memory_order_relaxed); ++spins) {
        if (spins < kSpins) {
          CpuRelax();
        } else {
          ::sched_yield();  // the holder may be waiting for the core
        }
      }
    }
  }
  void unlock() { locked_.store(false, std::memory_order_release); }

 private:
  static constexpr int kSpins = 128;
  std::atomic<bool> locked_{false};
};

}  // namespace vk::hostfs
