// Descriptors closed on threads of their own. The host frees a deleted file's blocks when the
// last reference to it goes; a descriptor held over the unlink makes that moment its close, and
// on a drive that discards freed blocks the close then waits for the device about as long as
// all the rest of a delete takes. Closed here, the run goes on meanwhile, and the closes of
// several files wait for the device together.
#pragma once

#include <pthread.h>

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <vector>

#include "pc/dos/unique_fd.h"

namespace vk::dos {

class BackgroundClose {
 public:
  // `threads` 0: every descriptor is closed at once where it is handed over. `waiting` is taken
  // from the descriptors the directory cache leaves the process for everything else.
  explicit BackgroundClose(std::size_t threads = 8, std::size_t waiting = 64);
  // Closes what is still waiting and ends the threads.
  ~BackgroundClose();
  BackgroundClose(const BackgroundClose&) = delete;
  BackgroundClose& operator=(const BackgroundClose&) = delete;

  // Hands a descriptor over; waits for room when `waiting` are not closed yet. The threads
  // start with the first one; where none can be had, it is closed at once.
  void Close(UniqueFd fd);
  // Returns once every descriptor handed over is closed.
  void Settle();

 private:
  static void* Work(void* self);
  void Run();
  bool Start();

  std::size_t wanted_;
  std::size_t most_;
  bool started_ = false;
  bool stopping_ = false;
  std::mutex mutex_;
  std::condition_variable work_;    // a descriptor waits, or the threads are to end
  std::condition_variable closed_;  // one was closed
  std::vector<int> waiting_;        // a ring of `most_`
  std::size_t first_ = 0;
  std::size_t count_ = 0;
  std::size_t closing_ = 0;
  std::vector<pthread_t> threads_;
};

}  // namespace vk::dos
