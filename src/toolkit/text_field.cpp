#include "toolkit/text_field.h"

#include "toolkit/screen.h"

namespace vk::tk {

TextField::TextField(int row, int col, int width, int maxLength, TextBinding value, char picture)
    : row_(row), col_(col), editor_(width, maxLength, picture), value_(std::move(value)) {}

void TextField::FocusIn() {
  editor_.Apply(cmd::kEnd);
  editor_.SetPreselected(true);
}

void TextField::Draw(const ControlContext& context, bool focused) const {
  // A dialog's field shows its focus, not its preselection: the whole field is one colour.
  const uint8_t attr =
      context.Attr(focused ? ColorSet::kSelectedEntryField : ColorSet::kEntryField);
  editor_.Draw(context.screen, context.Row(row_), context.Col(col_), attr, attr);
}

Reaction TextField::OnChar(uint8_t ch) {
  editor_.Type(ch);
  return Reaction{true};
}

Reaction TextField::OnClick(int /*row*/, int col) {
  editor_.PlaceCursor(col - col_);
  return Reaction{true};
}

}  // namespace vk::tk
