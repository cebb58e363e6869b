/*
 * Prints a broken invariant to stderr, with its length given since a string_view may lack a
 * terminator, then aborts.
 */
#include "hostfs/invariant.h"

#include <cstdio>
#include <cstdlib>

namespace vk::hostfs {

void InvariantBroken(const char* file, int line, std::string_view what) {
  std::fprintf(stderr, "%s:%d: invariant broken: %.*s\n", file, line, static_cast<int>(what.size()),
               what.data());
  std::abort();
}

}  // namespace vk::hostfs
