#include "host/consoles/consoles.h"

#include "host/consoles/batch_console.h"
#include "host/terminal/terminal_console.h"

namespace vk::host {

std::unique_ptr<pc::Host> MakeTerminalConsole(const ConsoleOptions& options) {
  std::unique_ptr<TerminalConsole> console = TerminalConsole::Open(options.adapter);
  if (console != nullptr) console->SetAfterFinish(options.afterFinish);
  return console;
}

std::unique_ptr<pc::Host> MakeBatchConsole() {
  return std::make_unique<BatchConsole>();
}

}  // namespace vk::host
