// Real host trees for the DOS layer's tests: a temporary directory, removed with everything in
// it (however deep) when the object goes, and a DOS whose drive C: is that directory.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "pc/dos/dos.h"

namespace vk::dos::test {

class HostTree {
 public:
  HostTree();
  ~HostTree();
  HostTree(const HostTree&) = delete;
  HostTree& operator=(const HostTree&) = delete;

  const std::string& root() const { return root_; }
  std::string Path(std::string_view relative) const;

  // Missing parent directories are made.
  void File(std::string_view relative, std::string_view content = {}, mode_t mode = 0644);
  void Dir(std::string_view relative);
  void Symlink(std::string_view relative, std::string_view target);
  void Fifo(std::string_view relative);
  void Remove(std::string_view relative);  // a file or an empty directory

  bool Exists(std::string_view relative) const;  // the entry itself, not what a link points to
  std::string Read(std::string_view relative) const;
  mode_t Mode(std::string_view relative) const;

 private:
  void MakeParents(std::string_view relative);
  std::string root_;
};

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

// Runs `body` in a forked child that has given up root for user and group "nobody"; its
// result 0..254, or -1 when the child could not drop root or died.
int RunAsNobody(const std::function<int()>& body);

}  // namespace vk::dos::test
