// The open files and devices of the program, by DOS handle number.
#pragma once

#include <memory>
#include <vector>

#include "pc/dos/device.h"
#include "pc/dos/dir_node.h"
#include "pc/dos/dos.h"
#include "pc/dos/host_words.h"

namespace vk::dos {

struct OpenFile {
  UniqueFd fd;                       // a host file
  std::unique_ptr<DeviceSink> sink;  // or a device (null for NUL read back as empty)
  Device device = Device::kNone;
  Access access = Access::kRead;
  // The directory entry, so that its new size and time show once it was written.
  std::weak_ptr<DirNode> dir;
  NameKey name;
};

class HandleTable {
 public:
  // The first handle number; 0 to 4 belong to the standard devices in DOS.
  static constexpr int kFirst = 5;
  static constexpr int kMax = 64;

  // The handle number, or -1 when every handle is in use.
  int Add(std::unique_ptr<OpenFile> file);
  OpenFile* Get(int handle);
  std::unique_ptr<OpenFile> Take(int handle);

 private:
  std::vector<std::unique_ptr<OpenFile>> files_;
};

}  // namespace vk::dos
