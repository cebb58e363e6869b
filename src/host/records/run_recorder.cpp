/*
 * Pairs two reports about the same file: the DOS layer tells of a removal or a refusal by host
 * path, and the run then gives the file's outcome by DOS path. The removal calls write the journal
 * and leave what they learned in members; FileDone takes it from there, matches it by label and
 * writes the log line. A trash journal that fails midway is only noted at first, and FileDone ends
 * the program once the file in hand has been logged.
 */
#include "host/records/run_recorder.h"

#include <cerrno>
#include <cstring>

#include "codepage/cp437.h"
#include "host/records/printable_path.h"
#include "hostfs/trash_info.h"

namespace vk::host {

RunRecorder::RunRecorder(std::string journalFolder, std::string homeTrash, bool trash, RunLog* log,
                         ErrorLines& errors)
    : journal_(std::move(journalFolder), std::move(homeTrash)),
      trash_(trash),
      log_(log),
      errors_(errors) {}

// The line goes out before `end_` runs, so the reason is told even if ending the program cuts the
// rest short.
void RunRecorder::Fail(const std::string& line) {
  errors_.Write(line);
  failed_ = true;
  if (end_) end_();
}

// An empty folder gives false without a word and sets no flag; Trashing then refuses the move,
// while Removed carries on without a journal.
bool RunRecorder::BeginJournal() {
  if (journal_.folder().empty()) return false;
  std::string why;
  if (journal_.Begin(hostfs::TrashDate(std::time(nullptr)), trash_, why)) return true;
  if (trash_) {
    Fail("veskaro: --trash: " + why + "; nothing was moved, as --undo could not find it");
  } else {
    journalLost_ = true;
    errors_.Write("veskaro: " + why + "; --undo will not know this run");
  }
  return false;
}

// Losses are forgotten per run, so a later run tries its journal afresh. `refusalsSaid_` and
// `failed_` stay, as they count for the whole program.
void RunRecorder::RunStarted(bool deleting) {
  removed_.reset();
  refusedPath_.clear();
  journalLost_ = false;
  trashJournalLost_ = false;
  if (deleting) BeginJournal();
}

void RunRecorder::RunEnded() {
  journal_.End();
}

bool RunRecorder::Trashing(const hostfs::Removal& removal) {
  if (trashJournalLost_) return false;
  // A run that began without deleting has no journal yet; its first move opens one here.
  if (!journal_.open() && !BeginJournal()) {
    trashJournalLost_ = true;
    return false;
  }
  if (journal_.Append(removal)) return true;
  trashJournalLost_ = true;
  return false;
}

void RunRecorder::NotTrashed(const hostfs::Removal& removal) {
  journal_.Failed(removal);
}

void RunRecorder::Removed(const hostfs::Removal& removal) {
  // A trashed entry already has its line from Trashing, so a second one here would list it twice.
  if (!removal.trashed && !journalLost_) {
    if (!journal_.open()) BeginJournal();
    if (journal_.open() && !journal_.Append(removal)) {
      journalLost_ = true;
      errors_.Write("veskaro: the journal in " + journal_.folder() + " could not be written to (" +
                    std::strerror(errno) + "); --undo will not know the rest of this run");
    }
  }
  // Kept even when the journal is lost, since the log still needs the host path and whether it was
  // trashed.
  removed_ = removal;
}

void RunRecorder::Refused(const hostfs::Removal& removal, std::string_view why) {
  refusedPath_ = removal.label;
  refusedWhy_ = why;
  // `second` is true only for a reason not seen before: a hundred files refused for one reason
  // give one line.
  if (refusalsSaid_.insert(refusedWhy_).second) {
    errors_.Write("veskaro: not moved into the trash: " + PrintablePath(refusedWhy_));
  }
}

std::string RunRecorder::HostPathOf(std::string_view dosPath) {
  std::string host;
  if (dos_ != nullptr) {
    if (std::optional<std::string> path = dos_->HostPath(dosPath)) {
      host = std::move(*path);
    } else {
      // Gone, or its path leads elsewhere now: its directory and the name DOS knew it by.
      const std::size_t slash = dosPath.rfind('\\');
      // A file in the root keeps its backslash: `C:\OLD.BAK` has it at 2 and gives `C:\`, as `C:`
      // alone would mean the drive's current directory. `C:\A\B.TXT` has it at 4 and gives `C:\A`.
      const std::string_view directory = dosPath.substr(0, slash == 2 ? 3 : slash);
      if (std::optional<std::string> dir = dos_->HostPath(directory)) {
        host = std::move(*dir);
        if (host.back() != '/') host.push_back('/');
        host += codepage::Utf8FromCp437(dosPath.substr(slash + 1));
      }
    }
    // A failed lookup made for the record must not show up as the DOS error of the running
    // program.
    dos_->ClearError();
  }
  return host.empty() ? codepage::Utf8FromCp437(dosPath) : host;
}

void RunRecorder::FileDone(std::string_view dosPath, uint64_t size, pc::RunOutcome outcome) {
  std::optional<hostfs::Removal> removed = std::move(removed_);
  // A moved-from optional still holds a value, so it has to be emptied by hand.
  removed_.reset();
  std::string why;
  if (refusedPath_ == dosPath) why = std::move(refusedWhy_);
  refusedPath_.clear();
  if (log_ != nullptr) {
    // The label must match, or a removal of some other entry would be logged as this file's.
    const bool went = removed && removed->label == dosPath;
    std::string_view word;
    switch (outcome) {
      case pc::RunOutcome::kDeleted:
        word = !went ? "vanished" : removed->trashed ? "trashed" : "deleted";
        break;
      case pc::RunOutcome::kKept:
        word = "kept";
        break;
      case pc::RunOutcome::kNotDeletable:
        word = "not deletable";
        break;
      case pc::RunOutcome::kFound:
        word = "found";
        break;
    }
    const std::string path = went ? removed->hostPath : HostPathOf(dosPath);
    if (!log_->Write(std::time(nullptr), word, size, path,
                     outcome == pc::RunOutcome::kNotDeletable ? std::string_view(why) : "")) {
      Fail("veskaro: --log: cannot write to '" + PrintablePath(log_->target()) + "' (" +
           std::strerror(errno) + "); the run stopped after " + PrintablePath(path));
      // Returning here keeps a lost trash journal from failing the run a second time.
      return;
    }
  }
  if (trashJournalLost_) {
    Fail("veskaro: --trash: the journal in " + journal_.folder() +
         " cannot be written; the run stopped, and nothing more was moved");
  }
}

}  // namespace vk::host
