// The folder of the journals ($XDG_STATE_HOME/veskaro): one journal a delete run, named
// "run-SEQ-YYYYMMDDThhmmss-PID" (a number one above every journal's there, the local start
// time, the process), so that runs at the same time never share one. The folder is used only
// when it is the user's alone. Whoever changes what is in it — a run beginning, --undo — holds
// the folder's lock (flock), so that they take turns; a run holds a lock on its own journal
// for as long as it goes, so that a journal whose lock can be had belongs to a run that is over,
// ended or killed.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

#include "hostfs/unique_fd.h"

namespace vk::host {

class JournalFolder {
 public:
  // Opens the folder at `path`, made (0700, with what is missing above it) when `make`; its last
  // component is no symlink. 0, or the errno and the reason in `why`.
  int Open(const std::string& path, bool make, uid_t uid, std::string& why);

  const std::string& path() const { return path_; }
  int fd() const { return fd_.get(); }

  // The folder locked for this object until Unlock (or its end).
  void Lock();
  void Unlock();

  struct Entry {
    std::string name;
    uint64_t seq = 0;  // 0 for a journal of an older version ("journal", "journal.1", …)
  };
  // The journals, oldest first.
  std::vector<Entry> List() const;
  // Whether the run of journal `name` is still going.
  bool Live(const std::string& name) const;
  // Opens journal `name` for reading and appending; it must be the user's alone. 0, or the errno
  // and the reason.
  int OpenJournal(const std::string& name, uid_t uid, hostfs::UniqueFd& out,
                  std::string& why) const;

  // The name of a new journal after `newest` (the last of List, or none).
  static std::string NewName(uint64_t seq, const std::string& started, long pid);

 private:
  std::string path_;
  hostfs::UniqueFd fd_;
  bool locked_ = false;
};

// Reads all of the file open at `fd` from its start; false on a read error.
bool ReadWhole(int fd, std::string& text);

}  // namespace vk::host
