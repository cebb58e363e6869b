// What the dialog tests share: a PC on the headless console with the program's font state and
// window kit, and a way to type keys one at a time.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "pc/keys.h"
#include "screen/font_loader.h"
#include "screen/window_kit.h"
#include "support/headless_pc.h"

namespace vk::dialogs::test {

struct DialogsTest : ::testing::Test {
  vk::test::HeadlessPc h;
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

  std::vector<pc::Cell> Cells() const {
    std::vector<pc::Cell> cells;
    for (int row = 0; row < h.pc.video().rows(); ++row)
      for (int col = 0; col < 80; ++col) cells.push_back(h.pc.video().At(row, col));
    return cells;
  }
};

}  // namespace vk::dialogs::test
