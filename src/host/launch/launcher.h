// The launcher: turns the Linux command line into the PC's configuration and the DOS command
// line.
//
//   veskaro [--drive X=DIR]… [--lpt1 T] [--lpt2 T] [--lpt3 T] [--adapter mono|cga|ega|vga]
//           [--trash] [--log FILE] [--undo] [--jobs N] [-h|--help] [-V|--version] [--]
//           [DOS parameters]
//
// Every argument before "--" that begins with "-" is a launcher option, wherever it stands, so
// that an option is never taken for a DOS parameter by mistake: "veskaro C: --drive C=DIR" maps
// the drive before the run on it, and an unknown option is an error. The other arguments, and
// everything after "--", are the DOS command line, in their order and passed on unchanged (in
// code page 437). "--" itself is not passed on.
//
// A --drive directory must exist, and its last component must not be a symbolic link (nothing a
// drive holds is ever followed, its root included); leading components are resolved once, here.
//
// --jobs N sets the threads that read directories (1: the walk reads each itself; by default one
// per core the process may use, at most 8, and 1 with two cores or fewer); what a run finds is
// the same with any number.
//
// --trash, --log and --undo belong to the launcher alone; the DOS program never learns of them
// and shows what it always showed. --undo puts back what the last run moved into the trash
// instead of starting the program, and takes no DOS parameters.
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
  enum class Action { kRun, kHelp, kVersion, kUndo, kError };
  Action action = Action::kRun;
  std::string error;                      // one line, for kError
  std::vector<dos::DriveMapping> drives;  // as given with --drive, in the order given
  std::array<std::string, 3> lpt;         // --lpt1 .. --lpt3
  std::optional<pc::Adapter> adapter;     // --adapter
  bool trash = false;                     // --trash: deletions move into the trash
  std::string log;                        // --log FILE ("-": standard error); empty: none
  std::size_t jobs = 0;                   // --jobs N; 0: from the cores
  std::vector<std::string> dosArgs;       // code page 437

  // The DOS configuration: the default drive map, or its hard drives replaced by the --drive
  // ones; the printer ports.
  dos::Config DosConfig() const;
};

// `args` are the program's arguments without the program name. The options are read in their
// order; the first --help, --version or error ends the reading. A --drive directory is made
// absolute with every symbolic link on its way resolved.
LaunchOptions ParseLaunchArguments(const std::vector<std::string>& args);

// The --help text, in the manner of Linux programs.
std::string LaunchUsage();

}  // namespace vk::host
