// A DOS on a temporary tree: floppies A: and B: without a medium, drive C: and the host working
// directory the tree.
#pragma once

#include "pc/dos/dos.h"
#include "support/temp_dir.h"

namespace vk::test {

inline dos::Config DriveC(const TempDir& c) {
  dos::Config config;
  config.drives = {{'A', ""}, {'B', ""}, {'C', c.path()}};
  config.hostWorkingDirectory = c.path();
  return config;
}

}  // namespace vk::test
