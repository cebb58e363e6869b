// Who hears of each entry that a delete of what a search found (Dos::DeleteFound) has removed:
// the host's journal of a run. It is told right after the entry went, before anything else
// happens, so that a record written as the run goes holds every entry removed until then.
#pragma once

#include <cstdint>
#include <string>

#include "pc/dos/identity.h"

namespace vk::dos {

struct Removal {
  std::string dosPath;   // as DeleteFound was given it
  std::string hostPath;  // where the entry was: its directory's host path and its host name
  uint64_t size = 0;
  int64_t mtimeSec = 0;
  uint32_t mtimeNsec = 0;
  Identity id;     // the entry's
  Identity dirId;  // its directory's
  // Moved into a trash folder (the folder holding files/ and info/, as a real host path) under
  // the name `trashName` in its files/, rather than deleted.
  bool trashed = false;
  std::string trashFolder;
  std::string trashName;
};

class RemovalSink {
 public:
  virtual ~RemovalSink() = default;
  virtual void Removed(const Removal& removal) = 0;
};

}  // namespace vk::dos
