// Writing all of a buffer to a descriptor: a write to a pipe whose reader has gone fails with
// EPIPE instead of ending the program with SIGPIPE.
#pragma once

#include <cstddef>

namespace vk::hostfs {

// True when every byte went; false with errno set when a write failed.
bool WriteAll(int fd, const void* data, std::size_t count);

}  // namespace vk::hostfs
