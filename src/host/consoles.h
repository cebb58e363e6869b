// The consoles the program can run on, for the start-up to choose from.
#pragma once

#include <memory>

#include "pc/host.h"

namespace vk::host {

// The console of an unattended run without a terminal.
std::unique_ptr<pc::Host> MakeBatchConsole();

}  // namespace vk::host
