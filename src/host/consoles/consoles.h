// The consoles the program can run on, for the start-up to choose from.
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "pc/host.h"

namespace vk::host {

struct ConsoleOptions {
  // The adapter to offer; without it the terminal's size and colours decide.
  std::optional<pc::Adapter> adapter;
  // What runs once the terminal is given back at the end (the lines held for standard error).
  std::function<void()> afterFinish;
};

// The console of an interactive run in the terminal on standard input and output; nullptr when
// they are not terminals.
std::unique_ptr<pc::Host> MakeTerminalConsole(const ConsoleOptions& options);

// The console of an unattended run without a terminal.
std::unique_ptr<pc::Host> MakeBatchConsole();

}  // namespace vk::host
