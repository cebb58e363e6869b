#include "toolkit/check_boxes.h"

#include "toolkit/screen.h"

namespace vk::tk {

void CheckBoxes::AddItem(std::string_view label, FlagBinding value) {
  items_.push_back(Item{HotKeyText::Parse(label), std::move(value)});
}

void CheckBoxes::Load() {
  for (Item& item : items_) item.checked = item.value.get();
}

void CheckBoxes::Store() {
  for (Item& item : items_) item.value.set(item.checked);
}

Rect CheckBoxes::Area() const {
  return Rect{col_, row_, col_ + width_ - 1, row_ + static_cast<int>(items_.size()) - 1};
}

void CheckBoxes::Draw(const ControlContext& context, bool focused) const {
  for (size_t i = 0; i < items_.size(); ++i) {
    const Item& item = items_[i];
    bool atCursor = focused && static_cast<int>(i) == cursor_;
    uint8_t attr =
        context.Attr(atCursor ? DialogColorSet::kSelectedGroupItem : DialogColorSet::kButtonGroup);
    int row = context.Row(row_ + static_cast<int>(i));
    int col = context.Col(col_);
    context.screen.WriteRepeated(' ', width_, row, col, context.Attr(DialogColorSet::kButtonGroup));
    context.screen.WriteAt(item.checked ? "[X] " : "[ ] ", row, col, attr);
    item.label.Draw(context.screen, row, col + 4, attr, context.Attr(DialogColorSet::kGroupHotKey));
  }
}

Reaction CheckBoxes::OnCommand(Command command) {
  int last = static_cast<int>(items_.size()) - 1;
  if (command == cmd::kUp && cursor_ > 0) {
    --cursor_;
    return Reaction{true};
  }
  if (command == cmd::kDown && cursor_ < last) {
    ++cursor_;
    return Reaction{true};
  }
  return {};
}

Reaction CheckBoxes::OnChar(uint8_t ch) {
  if (ch != ' ' || items_.empty()) return {};
  return Activate(cursor_);
}

int CheckBoxes::ItemOfHotKey(uint8_t letter) const {
  for (size_t i = 0; i < items_.size(); ++i)
    if (items_[i].label.hotKey == letter) return static_cast<int>(i);
  return -1;
}

Reaction CheckBoxes::Activate(int item) {
  if (item < 0 || item >= static_cast<int>(items_.size())) return {};
  cursor_ = item;
  Item& it = items_[static_cast<size_t>(item)];
  it.checked = !it.checked;
  it.value.set(it.checked);
  return Reaction{true};
}

Reaction CheckBoxes::OnClick(int row, int /*col*/) {
  return Activate(row - row_);
}

}  // namespace vk::tk
