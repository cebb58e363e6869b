/*
 * Resolves colour roles against the screen and keeps, measures and draws a control's optional
 * prompt, turning its interior position into screen cells through the ControlContext passed in.
 */
#include "toolkit/dialog_control.h"

#include "toolkit/screen.h"

namespace vk::tk {

uint8_t ControlContext::Attr(ColorSet::Role role) const {
  return colors.Attr(role, screen);
}

uint8_t ControlContext::Attr(DialogColorSet::Role role) const {
  return dialogColors.Attr(role, screen);
}

void DialogControl::SetPrompt(std::string_view label, int row, int col) {
  prompt_ = HotKeyText::Parse(label);
  // Row 0 marks a missing prompt, which HasPrompt tests.
  promptRow_ = label.empty() ? 0 : row;
  promptCol_ = col;
}

Rect DialogControl::PromptArea() const {
  if (!HasPrompt()) return Rect{1, 1, 0, 0};
  // Both corners are inclusive: "Name" at column 3 covers columns 3 to 6.
  return Rect{promptCol_, promptRow_, promptCol_ + prompt_.Length() - 1, promptRow_};
}

void DialogControl::DrawPrompt(const ControlContext& context, bool focused) const {
  if (!HasPrompt()) return;
  prompt_.Draw(context.screen, context.Row(promptRow_), context.Col(promptCol_),
               context.Attr(focused ? ColorSet::kSelectedPrompt : ColorSet::kPrompt),
               context.Attr(DialogColorSet::kHotPrompt));
}

}  // namespace vk::tk
