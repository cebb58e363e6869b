// The windows of the " Info " pull-down: the program information (as text, or on a 28-row
// screen as a graphic with the logo) and the running clock with today's date.
#pragma once

#include <functional>
#include <string>

#include "screen/window_kit.h"

namespace vk::shell {

// The help topic of both information windows.
constexpr int kInfoHelpTopic = 21;

struct InfoEnvironment {
  screen::WindowKit& kit;
  const std::string& programDir;
  // The help window at a topic; may be empty.
  std::function<void(int topic)> showHelp;
};

// The text window: name, version and the maker's notice; F1 opens help topic 21 and comes back.
void ShowProgramInfo(InfoEnvironment& env);

// The graphic window for 28-row screens: the logo, drawn with the logo font, in a band above the
// maker's notice. The caller has taken its menu bar off the screen. The program's normal font is
// back whenever the window is not showing, also around the help window.
void ShowGraphicInfo(InfoEnvironment& env);

// The time with seconds and the date with its weekday, brought up to date every 50 ms until
// Enter, Esc or a mouse button; other keys are ignored and no key is left behind.
void ShowDateTime(screen::WindowKit& kit);

}  // namespace vk::shell
