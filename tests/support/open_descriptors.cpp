/*
 * Counts the entries of /proc/self/fd, less the one opendir holds while listing; 0 means the
 * directory could not be opened.
 */
#include "support/open_descriptors.h"

#include <dirent.h>

namespace vk::test {

std::size_t OpenDescriptors() {
  std::size_t count = 0;
  DIR* fds = ::opendir("/proc/self/fd");
  if (fds == nullptr) return 0;
  while (const dirent* e = ::readdir(fds)) {
    if (e->d_name[0] != '.') ++count;
  }
  ::closedir(fds);
  return count - 1;  // the one reading them
}

}  // namespace vk::test
