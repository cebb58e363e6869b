// What the controls of a dialog have in common. A control knows its place inside the dialog's
// interior (rows and columns 1-based from the interior's top-left cell), its optional prompt,
// how it draws itself, which hot keys it answers to and what it does with the commands, typed
// characters and clicks the dialog hands it while it has the focus.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "toolkit/color_set.h"
#include "toolkit/commands.h"
#include "toolkit/hot_key_text.h"
#include "toolkit/rect.h"

namespace vk::tk {

class Screen;

// Where and with which colours a control draws.
struct ControlContext {
  Screen& screen;
  const ColorSet& colors;
  const DialogColorSet& dialogColors;
  Rect interior;

  int Row(int row) const { return interior.top + row - 1; }
  int Col(int col) const { return interior.left + col - 1; }
  uint8_t Attr(ColorSet::Role role) const;
  uint8_t Attr(DialogColorSet::Role role) const;
};

// What a control did with an input: whether it used it, and the command that ends the dialog
// (a pressed button), if any.
struct Reaction {
  bool used = false;
  Command end = cmd::kNone;
};

class DialogControl {
 public:
  virtual ~DialogControl() = default;

  // Plain texts take no focus.
  virtual bool Focusable() const { return true; }
  // Text fields take typed characters, so plain letters are no hot keys while they are about.
  virtual bool TakesText() const { return false; }
  // Buttons answer Enter themselves.
  virtual bool IsButton() const { return false; }

  // Value exchange with the program's variable.
  virtual void Load() {}
  virtual void Store() {}

  virtual void FocusIn() {}
  virtual void FocusOut() {}

  virtual void Draw(const ControlContext& context, bool focused) const = 0;
  // The cells the control takes (prompt excluded), interior coordinates.
  virtual Rect Area() const = 0;

  // A command while focused (cursor keys, editing commands).
  virtual Reaction OnCommand(Command command) {
    (void)command;
    return {};
  }
  // A typed character while focused (a blank included).
  virtual Reaction OnChar(uint8_t ch) {
    (void)ch;
    return {};
  }
  // The item a hot-key letter chooses in this control (-1: none). Prompts have no item: their
  // letter only moves the focus.
  virtual int ItemOfHotKey(uint8_t letter) const {
    (void)letter;
    return -1;
  }
  // Chooses an item: presses, toggles or selects it.
  virtual Reaction Activate(int item) {
    (void)item;
    return {};
  }
  // A left click on a cell of the control (interior coordinates).
  virtual Reaction OnClick(int row, int col) {
    (void)row;
    (void)col;
    return {};
  }

  // --- the prompt -----------------------------------------------------------------------------
  void SetPrompt(std::string_view label, int row, int col);
  bool HasPrompt() const { return promptRow_ > 0; }
  uint8_t PromptHotKey() const { return HasPrompt() ? prompt_.hotKey : 0; }
  Rect PromptArea() const;
  void DrawPrompt(const ControlContext& context, bool focused) const;

 private:
  HotKeyText prompt_;
  int promptRow_ = 0;
  int promptCol_ = 0;
};

}  // namespace vk::tk
