#include "toolkit/dialog.h"

#include "codepage/cp437.h"
#include "toolkit/check_boxes.h"
#include "toolkit/key_table.h"
#include "toolkit/push_button.h"
#include "toolkit/radio_group.h"
#include "toolkit/screen.h"
#include "toolkit/static_text.h"
#include "toolkit/text_field.h"

namespace vk::tk {

Dialog::Dialog(Screen& screen, Rect interior, const ColorSet& colors,
               const DialogColorSet& dialogColors)
    : screen_(screen),
      window_(screen, interior, colors),
      dialogColors_(dialogColors),
      map_(DialogKeyTable()) {}

// --- building
// --------------------------------------------------------------------------------------

int Dialog::Add(std::unique_ptr<DialogControl> control, const Prompt& prompt) {
  if (!prompt.label.empty()) control->SetPrompt(prompt.label, prompt.row, prompt.col);
  Rect inside{1, 1, window_.interior().Width(), window_.interior().Height()};
  for (Rect area : {control->Area(), control->PromptArea()})
    if (!area.Empty() && !area.Inside(inside)) status_ = kDialogControlOutside;
  controls_.push_back(std::move(control));
  return static_cast<int>(controls_.size()) - 1;
}

int Dialog::AddText(int row, int col, std::string_view text) {
  return Add(std::make_unique<StaticText>(row, col, text, window_.interior().Width()));
}

int Dialog::AddTextField(int row, int col, int width, int maxLength, TextBinding value,
                         const Prompt& prompt, char picture) {
  return Add(std::make_unique<TextField>(row, col, width, maxLength, std::move(value), picture),
             prompt);
}

int Dialog::AddCheckBoxes(int row, int col, int width, std::vector<CheckItem> items,
                          const Prompt& prompt) {
  auto boxes = std::make_unique<CheckBoxes>(row, col, width);
  for (CheckItem& item : items) boxes->AddItem(item.label, std::move(item.value));
  return Add(std::move(boxes), prompt);
}

int Dialog::AddRadioGroup(int row, int col, int width, ByteBinding value,
                          std::vector<RadioItem> items, const Prompt& prompt) {
  auto group = std::make_unique<RadioGroup>(row, col, width, std::move(value));
  for (const RadioItem& item : items) group->AddItem(item.label, item.value, item.col, item.row);
  return Add(std::move(group), prompt);
}

int Dialog::AddPushButton(int row, int col, int width, std::string_view label, Command command,
                          bool isDefault) {
  for (const auto& c : controls_)
    if (c->IsButton() && static_cast<PushButton&>(*c).isDefault()) isDefault = false;
  return Add(std::make_unique<PushButton>(row, col, width, label, command, isDefault));
}

// --- focus and drawing
// -------------------------------------------------------------------------------

ControlContext Dialog::Context() {
  return ControlContext{screen_, window_.colors(), dialogColors_, window_.interior()};
}

DialogControl* Dialog::Focused() {
  return focus_ >= 0 ? controls_[static_cast<size_t>(focus_)].get() : nullptr;
}

bool Dialog::HasTextField() const {
  for (const auto& c : controls_)
    if (c->TakesText()) return true;
  return false;
}

void Dialog::LoadAll() {
  for (auto& c : controls_) c->Load();
}

void Dialog::DrawAll() {
  if (!window_.drawn()) return;
  ControlContext context = Context();
  DialogControl* focused = Focused();
  bool buttonFocused = focused != nullptr && focused->IsButton();
  for (auto& c : controls_) {
    if (c->IsButton()) {
      auto& button = static_cast<PushButton&>(*c);
      button.SetShowsDefault(button.isDefault() && !buttonFocused);
    }
    c->DrawPrompt(context, false);
    c->Draw(context, c.get() == focused);
  }
  // Prompts may share their place (one prompt for two fields): the focused one's comes last.
  if (focused != nullptr) focused->DrawPrompt(context, true);
}

void Dialog::DrawCursor() {
  auto* field = dynamic_cast<TextField*>(Focused());
  if (field == nullptr) {
    screen_.HideCursor();
    return;
  }
  ControlContext context = Context();
  screen_.GotoXY(field->CursorCol(context), field->CursorRow(context));
  screen_.NormalCursor();
}

void Dialog::FinishEdit() {
  DialogControl* focused = Focused();
  if (focused == nullptr || !focused->TakesText()) return;
  focused->Store();
  if (afterEdit_) afterEdit_();
  LoadAll();
}

void Dialog::SetFocus(int index) {
  if (index == focus_) return;
  if (DialogControl* old = Focused()) {
    old->FocusOut();
    FinishEdit();
  }
  focus_ = index;
  if (DialogControl* now = Focused()) now->FocusIn();
  DrawAll();
}

void Dialog::Focus(int control) {
  if (control < 0 || control >= static_cast<int>(controls_.size())) return;
  if (!controls_[static_cast<size_t>(control)]->Focusable()) return;
  SetFocus(control);
}

void Dialog::MoveFocus(int step) {
  int n = static_cast<int>(controls_.size());
  int at = focus_ < 0 ? (step > 0 ? -1 : 0) : focus_;
  for (int i = 0; i < n; ++i) {
    at = ((at + step) % n + n) % n;
    if (controls_[static_cast<size_t>(at)]->Focusable()) {
      SetFocus(at);
      return;
    }
  }
}

void Dialog::Draw() {
  window_.Draw();
  LoadAll();
  DrawAll();
}

void Dialog::Redraw() {
  LoadAll();
  DrawAll();
}

// --- running
// ---------------------------------------------------------------------------------------------

Command Dialog::Run() {
  if (status() != 0) return cmd::kError;
  if (!window_.drawn()) window_.Draw();
  if (!window_.drawn()) return cmd::kError;
  LoadAll();
  if (focus_ < 0) {
    MoveFocus(1);
  } else {
    Focused()->FocusIn();
  }
  DrawAll();
  for (;;) {
    DrawCursor();
    Command end = Dispatch(map_.Read(screen_));
    if (end == cmd::kNone) continue;
    for (auto& c : controls_) c->Store();
    FinishEdit();
    if (DialogControl* focused = Focused()) focused->FocusOut();
    DrawAll();
    screen_.HideCursor();
    return end;
  }
}

Command Dialog::Ended(const Reaction& reaction) {
  DrawAll();
  return reaction.end;
}

Command Dialog::Dispatch(Command command) {
  pc::KeyCode key = map_.lastKey();
  if (key == mouse_key::kLeftClick) return OnClick(command);
  clickedRegion_ = 0;
  if (key == mouse_key::kLeftHeld) {
    clickedRegion_ = window_.HitTest(map_.clickRow(), map_.clickCol());
    bool handsBack =
        clickedRegion_ != 0 && clickedRegion_ != kDragRegion && clickedRegion_ != kResizeRegion;
    return handsBack ? command : cmd::kNone;
  }
  switch (command) {
    case cmd::kNone:
      return cmd::kNone;
    case cmd::kKey:
      return OnKey(key);
    case cmd::kNextField:
      MoveFocus(1);
      return cmd::kNone;
    case cmd::kPreviousField:
      MoveFocus(-1);
      return cmd::kNone;
    case cmd::kSelect:
      return OnEnter();
    default:
      break;
  }
  if (DialogControl* focused = Focused()) {
    Reaction reaction = focused->OnCommand(command);
    if (reaction.used) return Ended(reaction);
  }
  switch (command) {
    case cmd::kUp:
      MoveFocus(-1);
      return cmd::kNone;
    case cmd::kDown:
      MoveFocus(1);
      return cmd::kNone;
    case cmd::kHome:
    case cmd::kEnd:
    case cmd::kLeft:
    case cmd::kRight:
    case cmd::kWordLeft:
    case cmd::kWordRight:
    case cmd::kBackspace:
    case cmd::kDelete:
    case cmd::kDeleteLine:
    case cmd::kToggleInsert:
      return cmd::kNone;  // nothing to edit here
    default:
      return command;
  }
}

Command Dialog::OnKey(pc::KeyCode key) {
  if (uint8_t alt = pc::AltKeyChar(key); alt != 0) return OnHotKey(alt);
  DialogControl* focused = Focused();
  uint8_t ch = pc::CharOf(key);
  if (focused != nullptr && ch >= ' ' && (focused->TakesText() || ch == ' '))
    return Ended(focused->OnChar(ch));
  if (ch > ' ' && !HasTextField()) return OnHotKey(codepage::UpperCp437(ch));
  return cmd::kNone;
}

Command Dialog::OnHotKey(uint8_t letter) {
  DialogControl* focused = Focused();
  if (focused != nullptr) {
    if (int item = focused->ItemOfHotKey(letter); item >= 0) return Ended(focused->Activate(item));
  }
  int n = static_cast<int>(controls_.size());
  for (int i = 1; i <= n; ++i) {
    int at = ((focus_ < 0 ? -1 : focus_) + i) % n;
    DialogControl& c = *controls_[static_cast<size_t>(at)];
    if (!c.Focusable()) continue;
    int item = c.ItemOfHotKey(letter);
    if (item < 0 && c.PromptHotKey() != letter) continue;
    SetFocus(at);
    return item >= 0 ? Ended(c.Activate(item)) : cmd::kNone;
  }
  return cmd::kNone;
}

Command Dialog::OnEnter() {
  DialogControl* focused = Focused();
  if (focused != nullptr && focused->IsButton()) return Ended(focused->Activate(0));
  for (auto& c : controls_)
    if (c->IsButton() && static_cast<PushButton&>(*c).isDefault()) return Ended(c->Activate(0));
  return cmd::kSelect;
}

Command Dialog::OnClick(Command command) {
  int row = map_.clickRow();
  int col = map_.clickCol();
  if (!window_.outer().Contains(row, col)) return command;
  clickedRegion_ = window_.HitTest(row, col);
  switch (clickedRegion_) {
    case 0:
      break;
    case kDragRegion:
      window_.TrackMove(map_.pointer(), row, col);
      return command;
    case kResizeRegion:
      if (window_.TrackResize(map_.pointer(), row, col)) DrawAll();
      return command;
    default:
      return command;
  }
  Rect interior = window_.interior();
  int r = row - interior.top + 1;
  int c = col - interior.left + 1;
  for (size_t i = 0; i < controls_.size(); ++i) {
    DialogControl& control = *controls_[i];
    if (!control.Focusable()) continue;
    bool onControl = control.Area().Contains(r, c);
    if (!onControl && !control.PromptArea().Contains(r, c)) continue;
    SetFocus(static_cast<int>(i));
    return onControl ? Ended(control.OnClick(r, c)) : cmd::kNone;
  }
  return command;
}

}  // namespace vk::tk
