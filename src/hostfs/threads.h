// The threads of the layer's own (the background closes, the readers ahead): small stacks, and
// every signal blocked, since signals are the main thread's (the terminal's, the interruption's).
#pragma once

#include <pthread.h>

#include <cstddef>
#include <vector>

namespace vk::hostfs {

// Starts up to `count` threads running `body(argument)`; those that could be started. None
// when no thread can be had.
std::vector<pthread_t> StartThreads(std::size_t count, std::size_t stackBytes, void* (*body)(void*),
                                    void* argument);

}  // namespace vk::hostfs
