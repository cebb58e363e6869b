// The journal of a delete run in the user's state folder (journal_folder.h): each delete run
// begins one of its own, and only the last ten are kept. Every line is written the moment its
// event happens, with one write, so a run cut off at any point loses at most the line in flight
// (journal_format.h has the lines); a move into the trash is written before it is made.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>

#include "host/records/journal_folder.h"
#include "host/records/journal_format.h"
#include "hostfs/removal_sink.h"
#include "hostfs/unique_fd.h"

namespace vk::host {

class RunJournal {
 public:
  static constexpr int kKept = 10;  // journals kept, this run's among them

  // `folder`: where the journals are kept; `homeTrash`: the home trash of the runs, for the
  // clean-up of what a killed run left.
  RunJournal(std::string folder, std::string homeTrash);

  // Takes the folder's turn, removes the journals beyond the last ten (never one of a run still
  // going), after a killed run of the trash removes the info file of the move it was cut off in,
  // and begins this run's journal with its header. False, with the reason, when the folder or
  // the file cannot be made or the folder is not the user's alone; the run then has no journal.
  bool Begin(std::string_view started, bool trash, std::string& why);
  // One line for an entry the run deleted, or is about to move into the trash; false when it
  // could not be written.
  bool Append(const hostfs::Removal& removal);
  // The move announced last did not happen.
  bool Failed(const hostfs::Removal& removal);
  // The run is over: its last line, and its journal is let go.
  void End();

  bool open() const { return fd_.valid(); }
  const std::string& folder() const { return folder_; }
  const std::string& name() const { return name_; }  // of this run's journal

 private:
  bool Write(const std::string& line);
  // The info file a killed run of journal `name` made for the move it was cut off in, without
  // its file, goes.
  void CleanUpAfter(JournalFolder& folder, const std::string& name);

  std::string folder_;
  std::string homeTrash_;
  uid_t uid_;
  std::string name_;
  hostfs::UniqueFd fd_;
  EncodedDirectory lastDirectory_;
};

// Writes `line` to the journal open at `fd` with one write; false when it could not.
bool WriteJournalLine(int fd, const std::string& line);

}  // namespace vk::host
