// Descriptors closed on threads of their own. The host frees a deleted file's blocks when the
// last reference to it goes; a descriptor held over the unlink makes that moment its close, and
// on a drive that discards freed blocks the close then waits for the device about as long as
// all the rest of a delete takes. Closed here, the run goes on meanwhile, and the closes of
// several files wait for the device together.
#pragma once

#include <pthread.h>

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

#include "hostfs/unique_fd.h"

namespace vk::hostfs {

class BackgroundClose {
 public:
  // What closes a descriptor: the host's close, or a test's.
  using CloseFunction = std::function<void(int fd)>;
  static constexpr std::size_t kThreads = 8;
  static constexpr std::size_t kMostWaiting = 64;
  // The most descriptors held at once with those numbers: the waiting ones and one in each
  // thread's close. The directory cache leaves them to the process (DirCache::Limits::ForHost).
  static constexpr std::size_t kMostHeld = kThreads + kMostWaiting;

  // `threads` 0: every descriptor is closed at once where it is handed over. At most `waiting`
  // wait for a thread (0 counts as 1), besides the one each thread is closing.
  explicit BackgroundClose(std::size_t threads = kThreads, std::size_t waiting = kMostWaiting,
                           CloseFunction close = CloseOnHost);
  // Returns once every descriptor handed over is closed and the threads have ended.
  ~BackgroundClose();
  BackgroundClose(const BackgroundClose&) = delete;
  BackgroundClose& operator=(const BackgroundClose&) = delete;

  // Hands a descriptor over; waits for room while `waiting` wait. The threads start with the
  // first one; where none can be had, it is closed at once.
  void Close(UniqueFd fd);
  // Returns once every descriptor handed over is closed.
  void Settle();

 private:
  static void CloseOnHost(int fd);
  static void* Work(void* self);
  void Run();
  bool Start();

  std::size_t wanted_;
  std::size_t most_;
  CloseFunction close_;
  bool started_ = false;
  bool stopping_ = false;
  std::mutex mutex_;
  std::condition_variable work_;    // a descriptor waits, or the threads are to end
  std::condition_variable closed_;  // one was taken from the ring, or closed
  std::vector<int> waiting_;        // a ring of `most_`
  std::size_t first_ = 0;
  std::size_t count_ = 0;    // waiting in the ring
  std::size_t closing_ = 0;  // taken by a thread, not closed yet
  std::vector<pthread_t> threads_;
};

}  // namespace vk::hostfs
