#include "toolkit/push_button.h"

#include <algorithm>

#include "toolkit/screen.h"

namespace vk::tk {

namespace {
constexpr uint8_t kShadowRight = 0xDC;  // ▄
constexpr uint8_t kShadowBelow = 0xDF;  // ▀
}  // namespace

PushButton::PushButton(int row, int col, int width, std::string_view label, Command command,
                       bool isDefault)
    : row_(row),
      col_(col),
      width_(std::max(1, width)),
      label_(HotKeyText::Parse(label)),
      command_(command),
      isDefault_(isDefault) {
  if (label_.Length() > width_) {
    label_.text.resize(static_cast<size_t>(width_));
    if (label_.hotIndex >= width_) label_ = HotKeyText{label_.text};
  }
}

void PushButton::Draw(const ControlContext& context, bool focused) const {
  DialogColorSet::Role role = focused         ? DialogColorSet::kSelectedButton
                              : showsDefault_ ? DialogColorSet::kDefaultButton
                                              : DialogColorSet::kButton;
  uint8_t attr = context.Attr(role);
  int row = context.Row(row_);
  int col = context.Col(col_);
  context.screen.WriteRepeated(' ', width_, row, col, attr);
  label_.Draw(context.screen, row, col + (width_ - label_.Length()) / 2, attr,
              context.Attr(DialogColorSet::kButtonHotKey));
  uint8_t shadow = context.Attr(DialogColorSet::kButtonShadow);
  context.screen.PutCell(row, col + width_, pc::Cell{kShadowRight, shadow});
  context.screen.WriteRepeated(kShadowBelow, width_, row + 1, col + 1, shadow);
}

Reaction PushButton::OnChar(uint8_t ch) {
  if (ch != ' ') return {};
  return Reaction{true, command_};
}

Reaction PushButton::OnClick(int row, int col) {
  if (row != row_ || col >= col_ + width_) return Reaction{true};  // on the shadow
  return Reaction{true, command_};
}

}  // namespace vk::tk
