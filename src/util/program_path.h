// Where the running program lives: its directory and its base name, as DOS paths.
#pragma once

#include <string>

#include "pc/dos/dos.h"

namespace vk::util {

// The directory of the program's file without a trailing backslash: C:\TOOLS, or C: for a
// program in a root directory. Never cut: the setup, help and font files are opened there.
std::string ProgramDirectory(const dos::Dos& dos);

// The program file's name without directory and extension (VESKARO).
std::string ProgramBaseName(const dos::Dos& dos);

}  // namespace vk::util
