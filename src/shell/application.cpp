#include "shell/application.h"

#include "config/setup_file.h"
#include "shell/exit_text.h"
#include "util/program_path.h"

namespace vk::shell {

namespace {

// The program's own screen font in the font file.
constexpr int kProgramFont = 5;

}  // namespace

Application::Application(pc::Pc& pc)
    : pc_(pc), screen_(pc), font_(screen_), windowKit_(screen_, font_) {}

int Application::Run() {
  Prepare();
  Shutdown();
  return kExitOk;
}

void Application::Prepare() {
  PrepareState();
  PrepareScreen();
}

void Application::PrepareState() {
  bottomLine_ = util::BottomLine{};
  statistics_.Clear();
  configuration_ = config::Configuration{};

  programDir_ = util::ProgramDirectory(pc_.dos());
  helpFilePath_ = programDir_ + "\\VESKARO.HLP";

  config::InstallDefaultSettings(configuration_.settings);
  config::LoadSetupFile(pc_.dos(), programDir_, configuration_, nullptr);

  driveTable_ = util::BuildDriveTable(pc_.dos());
  commandLine_ = ParseCommandLine(pc_.Param(1), pc_.Param(2));
}

void Application::PrepareScreen() {
  // The font may turn a 25-row screen into 28 rows; the backdrop covers whatever there is.
  font_.LoadScreenFont(kProgramFont, programDir_ + "\\VESKARO.DRV");
  BackdropInit(screen_, 1, 1, screen_.Columns(), screen_.Rows(), backdrop_);
  BackdropDraw(screen_, font_, backdrop_);
}

void Application::Shutdown() {
  BackdropDone(screen_, ExitText(), backdrop_);
}

}  // namespace vk::shell
