// A PC on the headless console, ready for a test in one line:
//
//   vk::test::HeadlessPc h({.drives = {{'C', dir.path()}}, .args = {"C:", "AUTO"}});
//   h.console.Keys({vk::pc::key::kEnter});
//   EXPECT_EQ(h.Row(1), "…");
#pragma once

#include <array>
#include <string>
#include <vector>

#include "host/headless_console.h"
#include "host/screen_text.h"
#include "pc/pc.h"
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

struct HeadlessPc {
  HeadlessPc() : HeadlessPc(HeadlessPcOptions{}) {}
  explicit HeadlessPc(const HeadlessPcOptions& options);

  host::HeadlessConsole console;
  vk::pc::Pc pc;
  tk::Screen screen;

  // The screen as text, 1-based.
  std::string Row(int row) const { return host::RowText(pc.video(), row); }
  std::string Text(int row, int col, int count) const {
    return host::TextAt(pc.video(), row, col, count);
  }
  uint8_t Attr(int row, int col) const { return host::AttrAt(pc.video(), row, col); }
  uint8_t Char(int row, int col) const { return host::CharAt(pc.video(), row, col); }
  bool Shows(std::string_view utf8) const { return host::ScreenContains(pc.video(), utf8); }
  std::string Dump() const { return host::ScreenDump(pc.video()); }
};

}  // namespace vk::test
