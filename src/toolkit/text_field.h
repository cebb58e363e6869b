// A text field of a dialog: a line editor on a program variable.
#pragma once

#include "toolkit/binding.h"
#include "toolkit/dialog_control.h"
#include "toolkit/line_editor.h"

namespace vk::tk {

class TextField : public DialogControl {
 public:
  TextField(int row, int col, int width, int maxLength, TextBinding value, char picture);

  bool TakesText() const override { return true; }
  void Load() override { editor_.SetText(value_.get()); }
  void Store() override { value_.set(editor_.text()); }
  void FocusIn() override;
  void FocusOut() override { editor_.SetPreselected(false); }
  void Draw(const ControlContext& context, bool focused) const override;
  Rect Area() const override { return Rect{col_, row_, col_ + editor_.width() - 1, row_}; }
  Reaction OnCommand(Command command) override { return Reaction{editor_.Apply(command)}; }
  Reaction OnChar(uint8_t ch) override;
  Reaction OnClick(int row, int col) override;

  const LineEditor& editor() const { return editor_; }
  // Screen cell of the text cursor.
  int CursorRow(const ControlContext& context) const { return context.Row(row_); }
  int CursorCol(const ControlContext& context) const {
    return editor_.CursorColumn(context.Col(col_));
  }

 private:
  int row_, col_;
  LineEditor editor_;
  TextBinding value_;
};

}  // namespace vk::tk
