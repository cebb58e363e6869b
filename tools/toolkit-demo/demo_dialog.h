// The demo's dialog: a text field, two check boxes and a radio group, with Ok and Abbruch.
#pragma once

#include <cstdint>
#include <string>

#include "screen/window_kit.h"
#include "toolkit/commands.h"

struct DemoValues {
  vk::tk::Command command = 0;
  std::string name = "BERICHT";
  bool backup = true;
  bool hidden = false;
  uint8_t mode = 0;
};

// Runs the dialog on the values' start and returns what it wrote back and the command.
DemoValues RunDemoDialog(vk::screen::WindowKit& kit);
