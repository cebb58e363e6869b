// A dialog: a window with controls — plain texts, text fields, check boxes, radio groups and
// push buttons — on the program's variables, and its own command map, started from the default
// dialog key table, that the program may change for this dialog alone.
//
// Run draws the dialog if needed, loads every control from its variable, and processes input
// until a command ends it; the values are then written back and the command is returned.
//  - Tab and Shift-Tab (32, 33) move the focus in the order the controls were added; Up and
//    Down do so where the focused control has no use for them.
//  - Enter (3) presses the focused button, elsewhere the default button; without a default
//    button the dialog ends with 3.
//  - Space toggles the check box under the cursor, selects the focused radio item, presses the
//    focused button.
//  - Hot keys. Alt with a letter or digit — and the plain letter too in a dialog without a text
//    field — acts on the controls that carry it: a button's letter presses the button, a radio
//    or check item's letter selects or toggles the item, a prompt's letter moves the focus to
//    its control. When the focused control has an item with that letter, the item is chosen
//    there. Otherwise the focus moves to the next control after the focused one, in focus order
//    and wrapping around, that carries the letter; so repeated presses of a letter that several
//    prompts share step through their controls in turn, and a radio letter that several groups
//    share ("&Immer" on every rule) selects in the focused group, or moves on to the next group
//    and selects there.
//  - A left click on a control focuses it and clicks it (places the cursor, toggles, selects,
//    presses). A click on a drag region (kDragRegion) moves the window, on a resize region
//    resizes it; the dialog then ends with the click's command (6, or whatever the map gives the
//    click key) so that the caller can see where it went. A click anywhere else ends it with
//    that command too, for the caller's hit test (ClickedRegion). A held button (134) ends it
//    only over a mouse region other than the drag and resize regions.
//  - Each time editing a text field finishes — the focus leaves it or the dialog ends — its
//    text is written to its variable and the after-edit hook is called; every control is then
//    loaded again from its variable, so changes the hook makes are shown.
//  - Every other command the dialog does not use itself (4, 5, 31, 47, 201..254, …) ends it.
// A dialog whose window or controls do not fit (status() ≠ 0) ends every Run with 5.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/binding.h"
#include "toolkit/command_map.h"
#include "toolkit/dialog_control.h"
#include "toolkit/window.h"

namespace vk::tk {

class Screen;

// Dialog status beyond the window's own (kWindowBadCoordinates).
constexpr int kDialogControlOutside = 2;  // a control does not lie inside the interior

// A prompt: a label with "&" before its hot-key letter, at a place in the interior.
struct Prompt {
  std::string label;
  int row = 0;
  int col = 0;
};
struct CheckItem {
  std::string label;
  FlagBinding value;
};
struct RadioItem {
  std::string label;
  uint8_t value = 0;
  int col = 0;
  int row = 0;  // 0: the group's row
};

class Dialog {
 public:
  // The interior spans the given screen corners; the window is framed with the toolkit's
  // standard frame.
  Dialog(Screen& screen, Rect interior, const ColorSet& colors, const DialogColorSet& dialogColors);
  Dialog(const Dialog&) = delete;
  Dialog& operator=(const Dialog&) = delete;

  int status() const { return status_ != 0 ? status_ : window_.status(); }
  Screen& screen() { return screen_; }
  Window& window() { return window_; }
  CommandMap& commandMap() { return map_; }
  DialogColorSet& dialogColors() { return dialogColors_; }

  // --- controls; rows and columns count from 1 inside the interior ------------------------------
  // Each returns the control's number, by which Focus names it.
  int AddText(int row, int col, std::string_view text);
  int AddCenteredText(int row, std::string_view text) { return AddText(row, 0, text); }
  // A text field of `width` columns holding at most `maxLength` characters of the picture
  // ('X' any character, '9' digits, '!' upper case).
  int AddTextField(int row, int col, int width, int maxLength, TextBinding value,
                   const Prompt& prompt = {}, char picture = 'X');
  // Check boxes one under the other from (row, col), `width` columns wide.
  int AddCheckBoxes(int row, int col, int width, std::vector<CheckItem> items,
                    const Prompt& prompt = {});
  // A radio group with its background from (row, col), `width` columns wide.
  int AddRadioGroup(int row, int col, int width, ByteBinding value, std::vector<RadioItem> items,
                    const Prompt& prompt = {});
  // A push button; the first one added with the default flag is the default button.
  int AddPushButton(int row, int col, int width, std::string_view label, Command command,
                    bool isDefault = false);

  // Called each time editing a text field finishes.
  void SetAfterEdit(std::function<void()> hook) { afterEdit_ = std::move(hook); }

  void Focus(int control);
  int focused() const { return focus_; }
  DialogControl& control(int index) { return *controls_[static_cast<size_t>(index)]; }

  // --- running
  // ------------------------------------------------------------------------------------ Draws the
  // window and the controls (loaded from their variables).
  void Draw();
  // Draws the controls again from their variables.
  void Redraw();
  void Erase() { window_.Erase(); }
  Command Run();
  // The mouse region the last click that ended Run was on (0: none), also after the window was
  // dragged away from under the pointer.
  int ClickedRegion() const { return clickedRegion_; }

 private:
  int Add(std::unique_ptr<DialogControl> control, const Prompt& prompt = {});
  ControlContext Context();
  DialogControl* Focused();
  void LoadAll();
  void DrawAll();
  void DrawCursor();
  bool HasTextField() const;
  void SetFocus(int index);
  void MoveFocus(int step);
  void FinishEdit();
  Command Dispatch(Command command);
  Command OnKey(pc::KeyCode key);
  Command OnHotKey(uint8_t letter);
  Command OnEnter();
  Command OnClick(Command command);
  Command Ended(const Reaction& reaction);

  Screen& screen_;
  Window window_;
  DialogColorSet dialogColors_;
  CommandMap map_;
  std::vector<std::unique_ptr<DialogControl>> controls_;
  std::function<void()> afterEdit_;
  int focus_ = -1;
  int status_ = 0;
  int clickedRegion_ = 0;
};

}  // namespace vk::tk
