#include "shell/application.h"

#include "codepage/cp437.h"
#include "config/setup_file.h"
#include "dialogs/error_box.h"
#include "help/help_export.h"
#include "help/show_help.h"
#include "run/status_report.h"
#include "screen/colors.h"
#include "shell/exit_text.h"
#include "shell/main_menu.h"
#include "util/program_path.h"

namespace vk::shell {

namespace {

// The program's own screen font in the font file.
constexpr int kProgramFont = 5;

}  // namespace

Application::Application(pc::Pc& pc)
    : pc_(pc),
      screen_(pc),
      font_(screen_),
      windowKit_(screen_, font_),
      viewer_(windowKit_, bottomLine_),
      cleanupRun_(run::RunEnvironment{windowKit_, configuration_.settings, statistics_, driveTable_,
                                      false, &viewer_}) {}

int Application::Run() {
  exitCode_ = kExitOk;
  Prepare();
  if (unattended()) {
    RunUnattended();
  } else {
    RunInteractive();
  }
  Shutdown();
  if (unattended()) ShowFinalStatusReport();
  return exitCode_;
}

int Application::RunPosition() const {
  const DriveSelection& s = selection();
  if (s.kind == DriveSelection::Kind::kAllDrives) return run::kAllDrivesRun;
  const int position = driveTable_.PositionOf(s.letter);
  return position > 0 ? position : -1;
}

void Application::RunUnattended() {
  cleanupRun_.SetUnattended(true);
  const int position = RunPosition();
  if (position < 0) {
    // Without a terminal the box reads Esc at once, so the run still comes to its end; the
    // line and the exit code tell the script that started it.
    ShowMissingDrive();
    pc_.Report(MissingDriveText());
    exitCode_ = kExitNoDrive;
    return;
  }
  cleanupRun_.RunCleanup(position, run::RunMode::kDelete);
}

std::string Application::MissingDriveText() const {
  return "Laufwerk "_cp + selection().letter + ": ist nicht vorhanden!";
}

void Application::ShowMissingDrive() {
  dialogs::ErrorBox(windowKit_, MissingDriveText(), "", "", "", screen::kSchemeError);
}

void Application::RunInteractive() {
  MainMenu menu(MainMenuEnvironment{windowKit_, pc_.dos(), configuration_, cleanupRun_, statistics_,
                                    driveTable_, programDir_,
                                    [this](int topic) { ShowHelp(topic); }});
  menu.Setup();
  if (selection().Any()) {
    const int position = RunPosition();
    if (position < 0) {
      ShowMissingDrive();
    } else if (cleanupRun_.PreRunCheck(position == run::kAllDrivesRun ? run::kAllDrivesCheck
                                                                      : position)) {
      cleanupRun_.RunCleanup(position, run::RunMode::kDelete);
    }
  }
  menu.Run();
}

void Application::ShowHelp(int topic) {
  help::ShowHelp(windowKit_, helpFilePath_, exportTarget_, topic);
}

void Application::ShowFinalStatusReport() {
  run::ShowStatusReport(windowKit_, statistics_, true);
}

void Application::Prepare() {
  PrepareState();
  PrepareScreen();
}

void Application::PrepareState() {
  bottomLine_ = util::BottomLine{};
  viewer_.searchOptions() = viewer::SearchDialogOptions{};
  statistics_.Clear();
  configuration_ = config::Configuration{};
  exportTarget_ = help::InitHelpExport(pc_.dos());

  programDir_ = util::ProgramDirectory(pc_.dos());
  helpFilePath_ = programDir_ + "\\VESKARO.HLP";

  config::InstallDefaultSettings(configuration_.settings);
  config::LoadSetupFile(pc_.dos(), programDir_, configuration_, nullptr);

  driveTable_ = util::BuildDriveTable(pc_.dos());
  commandLine_ = ParseCommandLine(pc_.Param(1), pc_.Param(2));
}

void Application::PrepareScreen() {
  // The mouse driver starts with its pointer hidden; the program shows it once here, and every
  // later screen write hides and shows it in pairs.
  screen_.ShowMouse();
  // The font may turn a 25-row screen into 28 rows; the backdrop covers whatever there is.
  font_.LoadScreenFont(kProgramFont, programDir_ + "\\VESKARO.DRV");
  BackdropInit(screen_, 1, 1, screen_.Columns(), screen_.Rows(), backdrop_);
  BackdropDraw(screen_, font_, backdrop_);
}

void Application::Shutdown() {
  BackdropDone(screen_, ExitText(), backdrop_);
}

}  // namespace vk::shell
