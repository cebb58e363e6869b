/*
 * Blocks signals in the calling thread while it creates the others, since a new thread inherits
 * its creator's mask, then restores the caller's own.
 */
#include "hostfs/threads.h"

#include <signal.h>

namespace vk::hostfs {

std::vector<pthread_t> StartThreads(std::size_t count, std::size_t stackBytes, void* (*body)(void*),
                                    void* argument) {
  std::vector<pthread_t> threads;
  if (count == 0) return threads;
  pthread_attr_t attributes;
  if (::pthread_attr_init(&attributes) != 0) return threads;
  ::pthread_attr_setstacksize(&attributes, stackBytes);
  sigset_t all;
  sigset_t before;
  ::sigfillset(&all);
  ::pthread_sigmask(SIG_SETMASK, &all, &before);
  for (std::size_t i = 0; i < count; ++i) {
    pthread_t thread;
    // If 8 are asked for and the fourth fails, the 3 already running are returned, still to be
    // joined or detached.
    if (::pthread_create(&thread, &attributes, body, argument) != 0) break;
    threads.push_back(thread);
  }
  ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
  ::pthread_attr_destroy(&attributes);
  return threads;
}

}  // namespace vk::hostfs
