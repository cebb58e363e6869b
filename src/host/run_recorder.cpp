#include "host/run_recorder.h"

#include "pc/cp437.h"
#include "pc/dos/trash_info.h"

namespace vk::host {

RunRecorder::RunRecorder(std::string journalFolder, bool trash, RunLog* log, ErrorLines& errors)
    : journal_(std::move(journalFolder)), trash_(trash), log_(log), errors_(errors) {}

void RunRecorder::BeginJournal() {
  if (journal_.folder().empty()) return;
  if (journal_.Begin(dos::TrashDate(std::time(nullptr)), trash_)) return;
  journalFailed_ = true;
  errors_.Write("veskaro: cannot write the journal in " + journal_.folder() +
                "; --undo will not know this run");
}

void RunRecorder::RunStarted(bool deleting) {
  removed_.reset();
  if (!deleting) return;
  journalFailed_ = false;
  BeginJournal();
}

void RunRecorder::Removed(const dos::Removal& removal) {
  if (!journal_.open() && !journalFailed_) BeginJournal();
  if (journal_.open() && !journal_.Append(removal)) {
    journalFailed_ = true;
    errors_.Write("veskaro: the journal in " + journal_.folder() +
                  " could not be written to; --undo will not know the rest of this run");
  }
  removed_ = removal;
}

std::string RunRecorder::HostPathOf(std::string_view dosPath) {
  std::string host;
  if (dos_ != nullptr) {
    if (std::optional<std::string> path = dos_->HostPath(dosPath)) {
      host = std::move(*path);
    } else {
      // Gone, or its path leads elsewhere now: its directory and the name DOS knew it by.
      const std::size_t slash = dosPath.rfind('\\');
      const std::string_view directory = dosPath.substr(0, slash == 2 ? 3 : slash);
      if (std::optional<std::string> dir = dos_->HostPath(directory)) {
        host = std::move(*dir);
        if (host.back() != '/') host.push_back('/');
        host += pc::Utf8FromCp437(dosPath.substr(slash + 1));
      }
    }
    dos_->ClearError();
  }
  return host.empty() ? pc::Utf8FromCp437(dosPath) : host;
}

void RunRecorder::FileDone(std::string_view dosPath, uint64_t size, pc::RunOutcome outcome) {
  std::optional<dos::Removal> removed = std::move(removed_);
  removed_.reset();
  if (log_ == nullptr) return;
  const bool went = removed && removed->dosPath == dosPath;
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
  log_->Write(std::time(nullptr), word, size, went ? removed->hostPath : HostPathOf(dosPath));
}

}  // namespace vk::host
