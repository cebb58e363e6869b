// How many descriptors the process has open, by /proc/self/fd: what the tests of the directory
// tree and the DOS cache compare the counts of their descriptors with.
#pragma once

#include <cstddef>

namespace vk::test {

std::size_t OpenDescriptors();

}  // namespace vk::test
