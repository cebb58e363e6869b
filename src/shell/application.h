// The program itself: it owns the state every part of the program reads — the settings and
// the setup-file flag, the run counters, the drive table, the program directory and the help
// file path, the command line's selection and unattended flag, the bottom line, the screen font
// and the window kit with the program-wide colour sets, the viewer's search options — prepares it
// at start and hands it to whoever needs it.
#pragma once

#include <string>

#include "config/settings_record.h"
#include "pc/pc.h"
#include "run/cleanup_run.h"
#include "run/run_statistics.h"
#include "screen/font_loader.h"
#include "screen/window_kit.h"
#include "shell/backdrop.h"
#include "shell/command_line.h"
#include "toolkit/screen.h"
#include "util/bottom_line.h"
#include "util/drive_table.h"
#include "viewer/viewer.h"

namespace vk::shell {

constexpr int kExitOk = 0;
// The drive of an unattended run is not there: a script's caller learns of its typo.
constexpr int kExitNoDrive = 3;

class Application {
 public:
  explicit Application(pc::Pc& pc);
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // Runs the program from preparation to the end and returns its exit code: kExitOk, or
  // kExitNoDrive after an unattended run on a drive that does not exist.
  int Run();

  // The preparation: state to its defaults, the program directory and help file path, the
  // default settings and the setup file (silently), the drive table and the command line; then
  // the screen: the program's font and the desktop backdrop.
  void Prepare();
  // The end: the exit screen wipes the desktop and leaves the exit text in the video mode found
  // at start.
  void Shutdown();

  // --- the unattended run (a drive or ALLE, then AUTO) -------------------------------------------
  // The delete run on the command line's selection, without warning and menu. A drive the drive
  // table does not hold is named in an error box instead, and reported to the caller, and the
  // program's exit code becomes kExitNoDrive.
  void RunUnattended();
  // After the exit text: the status report painted below it, left there.
  void ShowFinalStatusReport();
  // The error box that names a drive of the command line that the drive table does not hold.
  void ShowMissingDrive();
  // "Laufwerk Q: ist nicht vorhanden!" for the command line's drive Q.
  std::string MissingDriveText() const;

  // --- the interactive program -------------------------------------------------------------------
  // The main menu; with a drive or ALLE on the command line (without AUTO) the pre-run warning
  // and a delete run come first, then the menu loop.
  void RunInteractive();
  // The drive-table position a run takes for the command line's selection (run::kAllDrivesRun
  // for ALLE); -1 when the drive is not in the table.
  int RunPosition() const;

  pc::Pc& pc() { return pc_; }
  tk::Screen& screen() { return screen_; }
  screen::ScreenFont& font() { return font_; }
  screen::WindowKit& windowKit() { return windowKit_; }
  config::Configuration& configuration() { return configuration_; }
  run::RunStatistics& statistics() { return statistics_; }
  run::CleanupRun& cleanupRun() { return cleanupRun_; }
  util::BottomLine& bottomLine() { return bottomLine_; }
  viewer::Viewer& viewer() { return viewer_; }
  const util::DriveTable& driveTable() const { return driveTable_; }
  const std::string& programDir() const { return programDir_; }
  const std::string& helpFilePath() const { return helpFilePath_; }
  // The file or device the help export writes to, kept from one export to the next.
  std::string& exportTarget() { return exportTarget_; }
  // The help window at a topic (0 the index), on the program's help file.
  void ShowHelp(int topic);
  const DriveSelection& selection() const { return commandLine_.selection; }
  bool unattended() const { return commandLine_.unattended; }

 private:
  void PrepareState();
  void PrepareScreen();

  pc::Pc& pc_;
  tk::Screen screen_;
  screen::ScreenFont font_;
  screen::WindowKit windowKit_;
  Backdrop backdrop_;
  config::Configuration configuration_;
  run::RunStatistics statistics_;
  util::BottomLine bottomLine_;
  util::DriveTable driveTable_;
  std::string programDir_;
  std::string helpFilePath_;
  std::string exportTarget_;
  CommandLine commandLine_;
  int exitCode_ = kExitOk;
  // The viewer's search options and key table, for the whole program.
  viewer::Viewer viewer_;
  // The run context: the found-file list and what a run works on, for the whole program.
  run::CleanupRun cleanupRun_;
};

}  // namespace vk::shell
