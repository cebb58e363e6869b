// Where the program keeps its own files. Run from the folder it was built in, that is the
// binary's own folder, as it has always been. Installed (the binary's folder is not writable, or
// the font file is not beside it), the setup file goes to a folder of the user's,
// $XDG_CONFIG_HOME/veskaro or ~/.config/veskaro (made on the first start), and the help and
// font files are read from the installed data folder, ../share/veskaro beside the binary's
// folder, so that an installation under any prefix or DESTDIR finds them.
#pragma once

#include <string>
#include <string_view>

namespace vk::host {

struct ProgramFolders {
  std::string programDirectory;  // empty: the binary's own folder
  std::string dataDirectory;     // empty: none
};

// `executable` is the program's file; `xdgConfigHome` and `home` the values of those variables
// (empty when unset). When no folder of the user's can be made, an installed program keeps to
// its data folder (read-only: saving the setup fails), else to the binary's own folder.
ProgramFolders ChooseProgramFolders(const std::string& executable, std::string_view xdgConfigHome,
                                    std::string_view home);

// The same for the running program and its environment.
ProgramFolders ProgramFoldersOfThisProgram();

}  // namespace vk::host
