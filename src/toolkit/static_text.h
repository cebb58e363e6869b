// A plain text in a dialog; it takes no focus. Column 0 centres it in the interior.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>

#include "toolkit/dialog_control.h"

namespace vk::tk {

class StaticText : public DialogControl {
 public:
  StaticText(int row, int col, std::string_view text, int interiorWidth)
      : row_(row),
        col_(col > 0 ? col : std::max(1, (interiorWidth - static_cast<int>(text.size())) / 2 + 1)),
        text_(text) {}

  bool Focusable() const override { return false; }
  void Draw(const ControlContext& context, bool focused) const override;
  Rect Area() const override {
    return Rect{col_, row_, col_ + static_cast<int>(text_.size()) - 1, row_};
  }

 private:
  int row_, col_;
  std::string text_;
};

}  // namespace vk::tk
