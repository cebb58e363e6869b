// A PC on the headless console, ready for a test in one line:
//
//   vk::test::HeadlessPc h({.drives = {{'C', dir.path()}}, .args = {"C:", "AUTO"}});
//   h.console.Keys({vk::pc::key::kEnter});
//   EXPECT_EQ(h.Row(1), "…");
#pragma once

#include <array>
#include <string>
#include <vector>

#include "host/consoles/headless_console.h"
#include "pc/pc.h"
#include "support/screen_reading.h"
#include "toolkit/screen.h"

namespace vk::test {

struct HeadlessPcOptions {
  vk::pc::Adapter adapter = vk::pc::Adapter::kVga;
  bool mouse = true;
  vk::pc::DateTime start = host::HeadlessConsole::Options{}.start;
  // The drive map; empty gives DOS's default map of the machine.
  std::vector<dos::DriveMapping> drives{};
  // The DOS command line.
  std::vector<std::string> args{};
  // Host working directory and program file; empty: the process's own.
  std::string workingDirectory{};
  std::string executable{};
  std::array<std::string, 3> lpt{};
};

// Read the screen with Row, Text, Attr, Char, Shows and Dump (support/screen_reading.h).
struct HeadlessPc : ScreenReading<HeadlessPc> {
  HeadlessPc() : HeadlessPc(HeadlessPcOptions{}) {}
  explicit HeadlessPc(const HeadlessPcOptions& options);

  host::HeadlessConsole console;
  vk::pc::Pc pc;
  tk::Screen screen;
};

}  // namespace vk::test
