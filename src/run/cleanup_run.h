// The clean-up run: it walks every directory of one drive, or of the drives from the third on,
// searches each for the files of the active rules, asks, deletes or lists them, counts what it
// found and freed, and ends with the found-file list or the notice that nothing was found. A key
// or a mouse click between directories or files asks whether to stop.
//
// One CleanupRun serves the whole program: it keeps the found-file list between runs and works
// on the program's settings, run statistics and drive table, which the start-up hands it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "config/settings_record.h"
#include "pc/dos/dos.h"
#include "run/found_file_list.h"
#include "run/run_checks.h"
#include "run/run_statistics.h"
#include "run/tree_scanner.h"
#include "screen/window_kit.h"
#include "toolkit/window.h"
#include "util/drive_table.h"
#include "viewer/viewer.h"

namespace vk::run {

enum class RunMode : uint8_t { kDelete = 0, kSearch = 1 };

// The corners of the run window, and of the tree inside it; the bottom row is the screen's
// last row but this many.
constexpr int kRunLeft = 4;
constexpr int kRunTop = 3;
constexpr int kRunRight = 77;
constexpr int kRunBottomFromEnd = 2;

struct RunEnvironment {
  screen::WindowKit& kit;
  config::SettingsRecord& settings;
  RunStatistics& statistics;
  const util::DriveTable& drives;
  bool unattended = false;
  // The viewer " &Zeige " opens; without one the question is simply asked again.
  viewer::Viewer* viewer = nullptr;
};

class CleanupRun {
 public:
  explicit CleanupRun(RunEnvironment environment);
  CleanupRun(const CleanupRun&) = delete;
  CleanupRun& operator=(const CleanupRun&) = delete;

  // The run on a drive-table position, or on all drives (kAllDrivesRun).
  void RunCleanup(int selection, RunMode mode);

  bool PreRunCheck(int selection) {
    return run::PreRunCheck(env_.kit, env_.settings, env_.drives, selection);
  }
  bool NoRulesDefined() const { return run::NoRulesDefined(env_.settings); }
  void ShowNoRulesError() { run::ShowNoRulesError(env_.kit); }

  // --- the steps of a run ------------------------------------------------------------------------
  // A match of a delete run: asks when the rule says so, deletes, counts, adds the result line.
  void ConfirmAndDelete(const std::string& directory, const dos::FindRecord& entry,
                        uint8_t confirm);
  // A key or click during the run: asks whether to stop; "beenden" ends the run after the drive
  // in progress.
  void HandleInterruption();
  // The first match in a directory: its heading in the found-file list.
  void ReportDirectory(const std::string& directory);
  // The end of a run: the run window closes, then the list or the notice that nothing was found.
  void ShowRunReport();
  void ShowNoFileFound();

  // Set once the command line is known: an unattended run collects no list and shows no report.
  void SetUnattended(bool on) { env_.unattended = on; }
  bool unattended() const { return env_.unattended; }

  bool abortRequested() const { return abortRequested_; }
  RunMode mode() const { return mode_; }
  const FoundFileList& foundFileList() const { return foundFileList_; }

 private:
  // A key is waiting, a mouse button is down or was pressed since the last look.
  bool InputPending();
  void SearchDirectory(const std::string& directory);
  void EndAfterThisDrive();

  RunEnvironment env_;
  tk::Screen& screen_;
  FoundFileList foundFileList_;
  TreeScanner scanner_;
  std::unique_ptr<tk::Window> runWindow_;

  RunMode mode_ = RunMode::kDelete;
  int first_ = 0;
  int last_ = 0;
  int position_ = 0;
  bool abortRequested_ = false;
  bool directoryStarted_ = false;
  std::vector<std::string> rulePatterns_;  // mask.extension of each rule
};

}  // namespace vk::run
