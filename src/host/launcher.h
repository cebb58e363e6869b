// The launcher: turns the Linux command line into the PC's configuration and the DOS command
// line.
//
//   veskaro [--drive X=DIR]… [--lpt1 T] [--lpt2 T] [--lpt3 T] [--adapter mono|cga|ega|vga]
//           [--help] [--version] [--] [DOS parameters]
//
// Options are taken only before the first parameter that does not start with "--"; from there on
// everything is the DOS command line, passed on unchanged (in code page 437). "--" ends the
// options and is not passed on.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "pc/dos/dos.h"
#include "pc/video.h"

namespace vk::host {

constexpr int kExitUsage = 2;

struct LaunchOptions {
  enum class Action { kRun, kHelp, kVersion, kError };
  Action action = Action::kRun;
  std::string error;                   // one line, for kError
  std::vector<dos::DriveMapping> drives;  // as given with --drive, in the order given
  std::array<std::string, 3> lpt;      // --lpt1 .. --lpt3
  std::optional<pc::Adapter> adapter;  // --adapter
  std::vector<std::string> dosArgs;    // code page 437

  // The DOS configuration: the default drive map, or its hard drives replaced by the --drive
  // ones; the printer ports.
  dos::Config DosConfig() const;
};

// `args` are the program's arguments without the program name. Every --drive directory must
// exist; it is made absolute.
LaunchOptions ParseLaunchArguments(const std::vector<std::string>& args);

// The --help text, in the manner of Linux programs.
std::string LaunchUsage();

}  // namespace vk::host
