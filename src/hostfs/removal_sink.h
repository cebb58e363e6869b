// Who hears of each entry that a delete of what a search found (Dos::DeleteFound) removes: the
// host's journal of a run. A move into the trash is announced before it is made, so that a
// record written as the run goes names every entry that may be in the trash, whenever the run is
// cut off; a deletion is told right after the entry went, before anything else happens.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "hostfs/identity.h"

namespace vk::hostfs {

struct Removal {
  std::string label;      // what the program calls the entry (a DOS path), for the records
  std::string hostPath;   // where the entry was: its directory's host path and its host name
  std::string driveRoot;  // the real host path of the root of the entry's drive
  char driveLetter = 0;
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
  // The entry is about to be moved into `trashFolder` as `trashName`; false when that could not
  // be recorded, and then the entry is not moved.
  virtual bool Trashing(const Removal& removal) = 0;
  // The move announced last did not happen: the entry stays, or tries another name.
  virtual void NotTrashed(const Removal& removal) = 0;
  // The entry went (deleted, or moved into the trash).
  virtual void Removed(const Removal& removal) = 0;
  // The entry stays, for a reason a person can act on (a trash folder that is not the user's
  // alone, say).
  virtual void Refused(const Removal& removal, std::string_view why) = 0;
};

}  // namespace vk::hostfs
