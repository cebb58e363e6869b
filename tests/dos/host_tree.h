// Real host trees for the DOS layer's tests: a temporary directory (vk::test::TempDir, removed
// with everything in it however deep) and a DOS whose drive C: is that directory.
#pragma once

#include <sys/mount.h>  // MS_BIND for ScopedMount
#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "pc/dos/dos.h"
#include "support/manual_clock.h"
#include "support/temp_dir.h"

namespace vk::dos::test {

class HostTree : public vk::test::TempDir {
 public:
  const std::string& root() const { return path(); }

  // A file with exactly these permission bits; missing parent directories are made.
  std::string File(std::string_view relative, std::string_view content = {}, mode_t mode = 0644);
  void Remove(std::string_view relative);  // a file or an empty directory
  // Every regular file below the root as "path=content" ("a/b.bak=x"), sorted.
  std::vector<std::string> Files() const;
};

using vk::test::ManualClock;

// Drive C: on the tree, the working directory at its root, the program a file in it.
Config ConfigOn(const HostTree& tree);
// The same with a second drive D: on another tree.
Config ConfigOn(const HostTree& c, const HostTree& d);

// What find-first/next hands out for a pattern: "NAME" or, with attributes, "NAME attr" with
// the attribute byte in hex.
std::vector<std::string> Find(Dos& dos, std::string_view pattern, uint8_t mask = attr::kAll,
                              bool withAttributes = false);

// Waits long enough for a directory changed now to get a time stamp other than one it got a
// moment ago (file systems stamp in clock ticks of a few milliseconds).
void LetClockTick();

// A mount made for one test (bind mounts, tmpfs) and taken down again; mounted() is false where
// mounting is not possible (without root).
class ScopedMount {
 public:
  ScopedMount(const std::string& source, const std::string& target, const char* type,
              unsigned long flags);
  ~ScopedMount();
  ScopedMount(const ScopedMount&) = delete;
  ScopedMount& operator=(const ScopedMount&) = delete;
  bool mounted() const { return mounted_; }

 private:
  std::string target_;
  bool mounted_ = false;
};

// Runs `body` in a forked child that has given up root for user and group "nobody"; its
// result 0..254, or -1 when the child could not run it or died.
int RunAsNobody(const std::function<int()>& body);

}  // namespace vk::dos::test
