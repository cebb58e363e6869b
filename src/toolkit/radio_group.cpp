#include "toolkit/radio_group.h"

#include <algorithm>
#include <cstdlib>
#include <set>

#include "toolkit/screen.h"

namespace vk::tk {

void RadioGroup::AddItem(std::string_view label, uint8_t value, int col, int row) {
  items_.push_back(Item{HotKeyText::Parse(label), value, row > 0 ? row : row_, col});
}

void RadioGroup::Load() {
  value_ = binding_.get();
  for (size_t i = 0; i < items_.size(); ++i)
    if (items_[i].value == value_) cursor_ = static_cast<int>(i);
}

Rect RadioGroup::Area() const {
  Rect area{col_, row_, col_ + width_ - 1, row_};
  for (const Item& item : items_) {
    area.top = std::min(area.top, item.row);
    area.bottom = std::max(area.bottom, item.row);
    area.left = std::min(area.left, item.col);
    area.right = std::max(area.right, item.col + item.Width() - 1);
  }
  return area;
}

void RadioGroup::Draw(const ControlContext& context, bool focused) const {
  uint8_t group = context.Attr(DialogColorSet::kButtonGroup);
  std::set<int> rows;
  for (const Item& item : items_) rows.insert(item.row);
  for (int row : rows)
    context.screen.WriteRepeated(' ', width_, context.Row(row), context.Col(col_), group);
  for (size_t i = 0; i < items_.size(); ++i) {
    const Item& item = items_[i];
    bool atCursor = focused && static_cast<int>(i) == cursor_;
    uint8_t attr = atCursor ? context.Attr(DialogColorSet::kSelectedGroupItem) : group;
    int row = context.Row(item.row);
    int col = context.Col(item.col);
    context.screen.WriteAt(item.value == value_ ? "(\x07) " : "( ) ", row, col, attr);
    item.label.Draw(context.screen, row, col + 4, attr, context.Attr(DialogColorSet::kGroupHotKey));
  }
}

Reaction RadioGroup::Select(int item) {
  if (item < 0 || item >= static_cast<int>(items_.size())) return {};
  cursor_ = item;
  value_ = items_[static_cast<size_t>(item)].value;
  binding_.set(value_);
  return Reaction{true};
}

int RadioGroup::ItemOnRow(int row, int nearCol) const {
  int best = -1;
  for (size_t i = 0; i < items_.size(); ++i) {
    if (items_[i].row != row) continue;
    if (best < 0 || std::abs(items_[i].col - nearCol) <
                        std::abs(items_[static_cast<size_t>(best)].col - nearCol))
      best = static_cast<int>(i);
  }
  return best;
}

Reaction RadioGroup::OnCommand(Command command) {
  if (items_.empty()) return {};
  const Item& at = items_[static_cast<size_t>(cursor_)];
  switch (command) {
    case cmd::kLeft:
      return cursor_ > 0 ? Select(cursor_ - 1) : Reaction{true};
    case cmd::kRight:
      return cursor_ + 1 < static_cast<int>(items_.size()) ? Select(cursor_ + 1) : Reaction{true};
    case cmd::kUp:
      return Select(ItemOnRow(at.row - 1, at.col));
    case cmd::kDown:
      return Select(ItemOnRow(at.row + 1, at.col));
    default:
      return {};
  }
}

Reaction RadioGroup::OnChar(uint8_t ch) {
  if (ch != ' ') return {};
  return Select(cursor_);
}

int RadioGroup::ItemOfHotKey(uint8_t letter) const {
  for (size_t i = 0; i < items_.size(); ++i)
    if (items_[i].label.hotKey == letter) return static_cast<int>(i);
  return -1;
}

Reaction RadioGroup::OnClick(int row, int col) {
  for (size_t i = 0; i < items_.size(); ++i) {
    const Item& item = items_[i];
    if (item.row == row && col >= item.col && col < item.col + item.Width())
      return Select(static_cast<int>(i));
  }
  return Reaction{true};
}

}  // namespace vk::tk
