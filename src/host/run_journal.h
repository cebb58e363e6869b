// The journal of the runs in the user's state folder ($XDG_STATE_HOME/veskaro): each delete run
// begins a new one, "journal", and the older ones move on to "journal.1" … "journal.9"; the
// tenth goes. Every line is written the moment its event happens, with one write, so a run cut
// off at any point loses at most the line in flight (journal_format.h has the lines).
#pragma once

#include <string>
#include <string_view>

#include "host/journal_format.h"
#include "pc/dos/removal_sink.h"
#include "pc/dos/unique_fd.h"

namespace vk::host {

class RunJournal {
 public:
  static constexpr int kKept = 10;  // journals kept, the last run's among them

  // The journal of the last run in `folder`.
  static std::string LastIn(const std::string& folder);

  explicit RunJournal(std::string folder) : folder_(std::move(folder)) {}

  // Rotates the journals and begins the new one with its header. False (and no journal for
  // this run) when the folder or the file cannot be made.
  bool Begin(std::string_view started, bool trash);
  // One line for an entry the run deleted or moved into the trash; false when it could not be
  // written.
  bool Append(const dos::Removal& removal);
  bool open() const { return fd_.valid(); }
  const std::string& folder() const { return folder_; }

 private:
  bool Write(const std::string& line);

  std::string folder_;
  dos::UniqueFd fd_;
  EncodedDirectory lastDirectory_;
};

// Appends one line to an existing journal file, with one write; false when it could not.
bool AppendToJournal(const std::string& path, const std::string& line);

}  // namespace vk::host
