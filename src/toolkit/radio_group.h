// A group of radio buttons on one program byte: each item "(•) label" has its own value and its
// own place (row and column) in the group; the item whose value the byte holds is selected.
// Left and Right (and Up and Down between items on different rows) select the neighbour, Space
// selects the item under the cursor, a click or the item's hot key selects that item.
#pragma once

#include <string_view>
#include <vector>

#include "toolkit/binding.h"
#include "toolkit/dialog_control.h"

namespace vk::tk {

class RadioGroup : public DialogControl {
 public:
  // The group's background runs `width` columns from `col` on each row that holds items.
  RadioGroup(int row, int col, int width, ByteBinding value)
      : row_(row), col_(col), width_(width), binding_(std::move(value)) {}
  // row 0: the group's row.
  void AddItem(std::string_view label, uint8_t value, int col, int row = 0);

  void Load() override;
  void Store() override { binding_.set(value_); }
  void Draw(const ControlContext& context, bool focused) const override;
  Rect Area() const override;
  Reaction OnCommand(Command command) override;
  Reaction OnChar(uint8_t ch) override;
  int ItemOfHotKey(uint8_t letter) const override;
  Reaction Activate(int item) override { return Select(item); }
  Reaction OnClick(int row, int col) override;

  uint8_t value() const { return value_; }
  int cursor() const { return cursor_; }

 private:
  struct Item {
    HotKeyText label;
    uint8_t value;
    int row, col;
    int Width() const { return 4 + label.Length(); }
  };
  Reaction Select(int item);
  int ItemOnRow(int row, int nearCol) const;

  int row_, col_, width_;
  ByteBinding binding_;
  std::vector<Item> items_;
  uint8_t value_ = 0;
  int cursor_ = 0;
};

}  // namespace vk::tk
