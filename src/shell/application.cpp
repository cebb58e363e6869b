#include "shell/application.h"

#include "config/setup_file.h"
#include "util/program_path.h"

namespace vk::shell {

Application::Application(pc::Pc& pc) : pc_(pc), screen_(pc) {}

int Application::Run() {
  Prepare();
  return kExitOk;
}

void Application::Prepare() {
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

}  // namespace vk::shell
