// The one way the program shows help: ShowHelp opens the help window on a topic of the help
// file, lets the user read, follow cross references, open the index and go back, and returns
// when the window is closed. Every failure is reported inside.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "help/help_window.h"
#include "screen/window_kit.h"
#include "toolkit/color_set.h"

namespace vk::help {

// Shows topic `topic` (0 the index) of the help file until the user closes the window. The
// export target is the one the program keeps for the whole run.
void ShowHelp(screen::WindowKit& kit, std::string_view helpFilePath, std::string& exportTarget,
              int topic);

// The help window on the file, with the help colour set, set up for the export to
// `exportTarget`; nothing when it cannot be created.
std::unique_ptr<HelpWindow> SetUpHelpWindow(screen::WindowKit& kit, std::string_view helpFilePath,
                                            const tk::ColorSet& colors, std::string& exportTarget);

}  // namespace vk::help
