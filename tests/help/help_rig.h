// What the help tests share: help files compiled in memory from a source text with the help
// compiler's own code, and a PC with drive C: on a temporary tree that keeps every screen it
// showed, with the program's window kit and an export target.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "dialogs/dialogs_fixture.h"
#include "helpc/help_writer.h"
#include "helpc/source_text.h"
#include "pc/keys.h"
#include "screen/font_loader.h"
#include "screen/window_kit.h"
#include "support/drive_c.h"
#include "support/temp_dir.h"

namespace vk::help::test {

// The help file of a source text (UTF-8, in the compiler's format); fails the test when the
// source does not compile.
inline std::string CompiledHelp(std::string_view source, int maxWidth = 255) {
  const helpc::ParseResult parsed =
      helpc::ParseHelpSources({helpc::SourceFile{"test", std::string(source)}}, maxWidth);
  EXPECT_TRUE(parsed.ok()) << parsed.line << ": " << parsed.error;
  const helpc::BuildResult built = helpc::BuildHelpFile(parsed.source);
  EXPECT_TRUE(built.ok()) << built.error;
  return std::string(built.bytes.begin(), built.bytes.end());
}

// The DOS of a help test: drive C: on the tree, the working directory `workingDir` below its
// root, LPT1 into the file PRINTER.OUT beside the tree.
inline dos::Config HelpDos(vk::test::TempDir& c, std::string_view workingDir,
                           const vk::test::TempDir& printer) {
  dos::Config config = vk::test::DriveC(c);
  if (!workingDir.empty()) config.hostWorkingDirectory = c.Dir(workingDir);
  config.lpt[0] = printer.Path("PRINTER.OUT");
  return config;
}

struct HelpRig {
  explicit HelpRig(std::string_view workingDir = "") : h(HelpDos(c, workingDir, printer)) {}

  std::string Printed() const {
    return printer.Exists("PRINTER.OUT") ? printer.Read("PRINTER.OUT") : std::string();
  }

  // Puts a help file on drive C: as C:\VESKARO.HLP.
  void Install(std::string_view bytes) { c.File("VESKARO.HLP", bytes); }
  void InstallSource(std::string_view source) { Install(CompiledHelp(source)); }

  // Keys reach whoever waits for them next, also a box that drops the keys typed ahead (a small
  // mouse move comes first in the script).
  void Type(pc::KeyCode key) {
    h.console.Move(h.pc.video().rows(), 80);
    h.console.Key(key);
  }
  void Type(std::initializer_list<pc::KeyCode> keys) {
    for (pc::KeyCode key : keys) Type(key);
  }
  void TypeText(std::string_view utf8) {
    h.console.Move(h.pc.video().rows(), 80);
    h.console.Text(utf8);
  }
  void ClickAt(int row, int col) {
    h.console.Move(h.pc.video().rows(), 80);
    h.console.Click(row, col);
  }

  // The first screen shown that held the text; fails the test when none did.
  const pc::Video& ScreenShowing(std::string_view utf8) {
    const pc::Video* video = h.console.ScreenShowing(utf8);
    EXPECT_NE(video, nullptr) << "no screen showed \"" << utf8 << "\"\n" << h.Dump();
    return video != nullptr ? *video : h.pc.video();
  }
  bool Showed(std::string_view utf8) const { return h.console.ScreenShowing(utf8) != nullptr; }

  std::vector<pc::Cell> Cells() const {
    std::vector<pc::Cell> cells;
    for (int row = 0; row < h.pc.video().rows(); ++row)
      for (int col = 0; col < 80; ++col) cells.push_back(h.pc.video().At(row, col));
    return cells;
  }

  vk::test::TempDir c;
  vk::test::TempDir printer;
  dialogs::test::WatchedPc h;
  screen::ScreenFont font{h.screen};
  screen::WindowKit kit{h.screen, font};
};

}  // namespace vk::help::test
