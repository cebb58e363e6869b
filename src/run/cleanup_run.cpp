#include "run/cleanup_run.h"

#include "codepage/cp437.h"
#include "screen/window_helpers.h"
#include "util/dos_files.h"

namespace vk::run {

CleanupRun::CleanupRun(RunEnvironment environment)
    : env_(environment),
      screen_(environment.kit.screen()),
      foundFileList_(environment.kit),
      scanner_(environment.kit) {}

bool CleanupRun::InputPending() {
  // One look at the host per call: the key test fetches the input, the mouse state comes with it.
  if (screen_.KeyPressed()) return true;
  pc::Mouse& mouse = screen_.pc().mouse();
  if (mouse.AnyButtonDown()) return true;
  // A click can come and go between two looks; its press is still queued.
  bool pressed = false;
  while (mouse.HasEvent()) pressed |= mouse.PopEvent().kind == pc::MouseEvent::Kind::kPress;
  return pressed;
}

void CleanupRun::EndAfterThisDrive() {
  abortRequested_ = true;
  position_ = last_;
}

void CleanupRun::RunCleanup(int selection, RunMode mode) {
  mode_ = mode;
  abortRequested_ = false;
  config::NormalizeRules(env_.settings);
  env_.statistics.Clear();
  screen_.pc().RecordRunStart(mode == RunMode::kDelete);
  // What every directory is searched for is known before the first is read.
  rulePatterns_.clear();
  std::vector<std::string> searched;
  for (int i = 0; i < config::kRuleCount; ++i) {
    const auto rule = static_cast<std::size_t>(i);
    rulePatterns_.push_back(env_.settings.mask[rule].Value() + "." +
                            env_.settings.ext[rule].Value());
    if (env_.settings.RuleActive(i)) searched.push_back(rulePatterns_.back());
  }
  screen_.pc().dos().SetSearchedNames(searched);
  if (selection == kAllDrivesRun) {
    first_ = kFirstHardDrive;
    last_ = env_.drives.count;
  } else {
    first_ = last_ = selection;
  }

  const int bottom = screen_.Rows() - kRunBottomFromEnd;
  for (position_ = first_; position_ <= last_; ++position_) {
    const std::string title = mode == RunMode::kDelete ? " Lösche "_cp : " Suche ";
    const char drive = env_.drives.Letter(position_);
    scanner_.Init(kRunLeft, kRunTop, kRunRight, bottom, drive);
    scanner_.SetScanMode(env_.settings.scanMode);
    env_.kit.font().UseFontPointerGlyph();
    scanner_.Build();
    if (position_ == first_) {
      runWindow_ = screen::OpenPlainWindow(env_.kit, kRunLeft, kRunTop, kRunRight, bottom, " ",
                                           env_.kit.colors());
    }
    if (runWindow_) {
      runWindow_->SetHeader(title + "Dateien auf Laufwerk " + drive + ": ");
      runWindow_->RedrawFrame();
    }

    for (;;) {
      if (InputPending()) HandleInterruption();
      const std::string directory = scanner_.NextDirectory();
      if (directory.empty() || abortRequested_) break;
      SearchDirectory(directory);
    }
    scanner_.Done();
    env_.kit.font().RestorePointerGlyph();
    if (position_ >= last_) break;
  }
  screen_.pc().RecordRunEnd();
  ShowRunReport();
}

void CleanupRun::SearchDirectory(const std::string& directory) {
  dos::Dos& dos = screen_.pc().dos();
  directoryStarted_ = false;
  for (int i = 0; i < config::kRuleCount && !abortRequested_; ++i) {
    if (!env_.settings.RuleActive(i)) continue;
    const auto rule = static_cast<std::size_t>(i);
    dos::FindRecord entry;
    // An alias stands for its host name: page.tmpl (PAGE~1.TMP) is no file of a rule *.TMP. The
    // directory is searched as the walk reached it, or by its path when it could not be kept.
    // A directory let go since (renamed or replaced) is searched by its path too.
    const dos::DirHandle& dir = scanner_.current();
    bool found = dir.valid() && dos.FindFirstIn(dir, rulePatterns_[rule], dos::attr::kAll, entry,
                                                dos::FindKind::kMatchingHost);
    if (!found && (!dir.valid() || dos.LastError() == dos::kPathNotFound)) {
      found =
          dos.FindFirstMatchingHost(directory + "\\" + rulePatterns_[rule], dos::attr::kAll, entry);
    }
    while (found && !abortRequested_) {
      if (util::EntryKind(entry.attr) == util::kEntryFile) {
        if (InputPending()) HandleInterruption();
        // A run the user has just ended neither touches nor counts a further file, so the
        // counters and the report agree.
        if (abortRequested_) break;
        env_.statistics.bytesFound += static_cast<int64_t>(entry.size);
        ++env_.statistics.filesFound;
        if (!directoryStarted_) ReportDirectory(directory);
        if (mode_ == RunMode::kDelete) {
          ConfirmAndDelete(directory, entry, env_.settings.confirm[rule]);
        } else {
          foundFileList_.AddFound(entry);
          screen_.pc().RecordFile(directory + "\\" + entry.name, entry.size,
                                  pc::RunOutcome::kFound);
        }
      } else {
        env_.statistics.bytesFound += static_cast<int64_t>(entry.size);
      }
      found = dos.FindNext(entry);
    }
    dos.ClearError();
  }
}

void CleanupRun::ReportDirectory(const std::string& directory) {
  if (!env_.unattended) foundFileList_.AddHeading(directory, env_.statistics.filesFound == 1);
  directoryStarted_ = true;
}

}  // namespace vk::run
