// veskaro: the launcher reads the Linux command line, the start-up chooses the console — the
// terminal when there is one, else the batch console for an unattended run — and the program
// runs on a PC on that console, its runs recorded in the journal and the log (--trash moves what
// they delete into the trash; --undo puts the last run's back instead of starting the program).
// Running out of memory anywhere ends it cleanly, with exit code 1.
#include <cstdio>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "host/consoles/consoles.h"
#include "host/launch/launcher.h"
#include "host/launch/out_of_memory.h"
#include "host/launch/program_folders.h"
#include "host/records/run_records.h"
#include "host/records/undo.h"
#include "pc/pc.h"
#include "shell/application.h"
#include "shell/command_line.h"
#include "shell/exit_text.h"

namespace {

constexpr int kExitNoTerminal = 1;

int Launch(const std::vector<std::string>& args) {
  using vk::host::LaunchOptions;
  const LaunchOptions launch = vk::host::ParseLaunchArguments(args);
  switch (launch.action) {
    case LaunchOptions::Action::kHelp:
      std::fputs(vk::host::LaunchUsage().c_str(), stdout);
      return 0;
    case LaunchOptions::Action::kVersion:
      std::printf("%s  %s\n", std::string(vk::shell::kProgramName).c_str(),
                  std::string(vk::shell::kVersionText).c_str());
      return 0;
    case LaunchOptions::Action::kError:
      std::fprintf(stderr, "veskaro: %s (see veskaro --help)\n", launch.error.c_str());
      return vk::host::kExitUsage;
    case LaunchOptions::Action::kUndo:
      return vk::host::UndoLastRun(vk::host::JournalFolderPath(), vk::host::HomeTrash(), stdout,
                                   stderr);
    case LaunchOptions::Action::kRun:
      break;
  }

  vk::host::RunRecords records;
  if (std::string reason; !records.Open(launch, reason)) {
    std::fprintf(stderr, "veskaro: %s\n", reason.c_str());
    return vk::host::kExitUsage;
  }
  vk::host::ConsoleOptions consoleOptions;
  consoleOptions.adapter = launch.adapter;
  consoleOptions.afterFinish = [&records] { records.errors().Release(); };
  std::unique_ptr<vk::pc::Host> console = vk::host::MakeTerminalConsole(consoleOptions);
  if (console != nullptr) records.HoldErrorsOnTerminal();
  if (console == nullptr) {
    const std::string param1 = launch.dosArgs.size() > 0 ? launch.dosArgs[0] : std::string();
    const std::string param2 = launch.dosArgs.size() > 1 ? launch.dosArgs[1] : std::string();
    if (!vk::shell::ParseCommandLine(param1, param2).unattended) {
      std::fprintf(stderr,
                   "veskaro: no terminal; without one only an unattended run (a drive or ALLE, "
                   "then AUTO) is possible\n");
      return kExitNoTerminal;
    }
    console = vk::host::MakeBatchConsole();
  }

  vk::dos::Config dosConfig = launch.DosConfig();
  const vk::host::ProgramFolders folders = vk::host::ProgramFoldersOfThisProgram();
  dosConfig.programDirectory = folders.programDirectory;
  dosConfig.programDataDirectory = folders.dataDirectory;
  records.Configure(dosConfig);
  vk::pc::Pc pc(*console, std::move(dosConfig), launch.dosArgs);
  records.Attach(pc);
  vk::shell::Application app(pc);
  pc.Terminate(app.Run());
}

}  // namespace

int main(int argc, char** argv) {
  vk::host::InstallOutOfMemoryEnd();
  try {
    return Launch(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const std::bad_alloc&) {
    // Unwound to here, the program has freed what it held and the console has given the
    // terminal back.
    vk::host::EndOutOfMemory();
  }
}
