// What the dialog tests share: a PC on a headless console that keeps every screen the program
// showed (so that a box can be looked at while it waited, after it has gone), the program's font
// state and window kit, and a way to type keys one at a time.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "host/consoles/headless_console.h"
#include "host/consoles/screen_text.h"
#include "pc/keys.h"
#include "pc/pc.h"
#include "screen/font_loader.h"
#include "screen/window_kit.h"
#include "support/screen_reading.h"
#include "toolkit/screen.h"

namespace vk::dialogs::test {

// A headless console that keeps a copy of each screen it is shown that differs from the one
// before.
class WatchingConsole : public host::HeadlessConsole {
 public:
  using HeadlessConsole::HeadlessConsole;

  void Present(const pc::Video& video, const pc::Mouse& mouse, bool force) override {
    if (shown_.empty() || video.generation() != lastGeneration_) {
      shown_.push_back(video);
      lastGeneration_ = video.generation();
    }
    HeadlessConsole::Present(video, mouse, force);
  }

  // The first screen shown that holds the text (nullptr for none).
  const pc::Video* ScreenShowing(std::string_view utf8) const {
    for (const pc::Video& video : shown_)
      if (host::ScreenContains(video, utf8)) return &video;
    return nullptr;
  }
  void Forget() { shown_.clear(); }

 private:
  std::vector<pc::Video> shown_;
  uint64_t lastGeneration_ = 0;
};

// A PC on the watching console, read like vk::test::HeadlessPc.
struct WatchedPc : vk::test::ScreenReading<WatchedPc> {
  explicit WatchedPc(dos::Config dosConfig = {}) : pc(console, std::move(dosConfig), {}) {}

  WatchingConsole console;
  pc::Pc pc;
  tk::Screen screen{pc};
};

struct DialogsTest : ::testing::Test {
  WatchedPc h;
  screen::ScreenFont font{h.screen};
  screen::WindowKit kit{h.screen, font};

  // Boxes drop the keys typed ahead at each pass; a key typed after a pause (a small mouse move
  // comes first in the script) is read by the box.
  void Type(pc::KeyCode key) {
    h.console.Move(25, 80);
    h.console.Key(key);
  }
  void Type(std::initializer_list<pc::KeyCode> keys) {
    for (pc::KeyCode key : keys) Type(key);
  }
  void ClickAt(int row, int col) {
    h.console.Move(25, 80);
    h.console.Click(row, col);
  }

  // The screen as it was while a box showed the text; fails the test when it never did.
  const pc::Video& ScreenShowing(std::string_view utf8) {
    const pc::Video* video = h.console.ScreenShowing(utf8);
    EXPECT_NE(video, nullptr) << "no screen showed \"" << utf8 << "\"";
    return video != nullptr ? *video : h.pc.video();
  }

  std::vector<pc::Cell> Cells() const {
    std::vector<pc::Cell> cells;
    for (int row = 0; row < h.pc.video().rows(); ++row)
      for (int col = 0; col < 80; ++col) cells.push_back(h.pc.video().At(row, col));
    return cells;
  }
};

}  // namespace vk::dialogs::test
