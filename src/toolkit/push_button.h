// A push button of a dialog: a label centred in its width, the hot-key letter marked, with a
// button shadow right of it and below it. Pressing it (Enter or Space while it has the focus,
// its hot key, a click) ends the dialog with its command.
#pragma once

#include <string_view>

#include "toolkit/dialog_control.h"

namespace vk::tk {

class PushButton : public DialogControl {
 public:
  PushButton(int row, int col, int width, std::string_view label, Command command, bool isDefault);

  bool IsButton() const override { return true; }
  void Draw(const ControlContext& context, bool focused) const override;
  // The label row and the shadow below it.
  Rect Area() const override { return Rect{col_, row_, col_ + width_, row_ + 1}; }
  Reaction OnChar(uint8_t ch) override;
  int ItemOfHotKey(uint8_t letter) const override { return letter == label_.hotKey ? 0 : -1; }
  Reaction Activate(int /*item*/) override { return Reaction{true, command_}; }
  Reaction OnClick(int row, int col) override;

  Command command() const { return command_; }
  bool isDefault() const { return isDefault_; }
  void SetDefault(bool on) { isDefault_ = on; }
  // Whether the button shows as the default one (it is the default and no other button has the
  // focus).
  void SetShowsDefault(bool on) { showsDefault_ = on; }

 private:
  int row_, col_, width_;
  HotKeyText label_;
  Command command_;
  bool isDefault_;
  bool showsDefault_ = false;
};

}  // namespace vk::tk
