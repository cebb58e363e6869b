// Check boxes of a dialog: items one under the other, each "[X] label" on a program flag.
// Up and Down move between the items, Space, a click or the item's hot key toggles one.
#pragma once

#include <string_view>
#include <vector>

#include "toolkit/binding.h"
#include "toolkit/dialog_control.h"

namespace vk::tk {

class CheckBoxes : public DialogControl {
 public:
  CheckBoxes(int row, int col, int width) : row_(row), col_(col), width_(width) {}
  void AddItem(std::string_view label, FlagBinding value);

  void Load() override;
  void Store() override;
  void Draw(const ControlContext& context, bool focused) const override;
  Rect Area() const override;
  Reaction OnCommand(Command command) override;
  Reaction OnChar(uint8_t ch) override;
  int ItemOfHotKey(uint8_t letter) const override;
  Reaction Activate(int item) override;
  Reaction OnClick(int row, int col) override;

  bool checked(int item) const { return items_[static_cast<size_t>(item)].checked; }
  int cursor() const { return cursor_; }

 private:
  struct Item {
    HotKeyText label;
    FlagBinding value;
    bool checked = false;
  };
  int row_, col_, width_;
  std::vector<Item> items_;
  int cursor_ = 0;
};

}  // namespace vk::tk
