// The line editor: one line of text edited in a field of a given width, at most a given number
// of characters long. Text fields of dialogs and the stand-alone line prompt use it.
//
// When the field gets the focus its text is preselected: the first character typed replaces
// the whole text, Backspace or Del deletes it, and any cursor movement keeps it and ends the
// preselection. The picture character says which characters the field takes: 'X' any, '9'
// digits only, '!' any character, turned into upper case. Typing inserts (Ins toggles to
// overwriting); a full field takes no more characters. A text longer than the field scrolls
// sideways so that the cursor stays visible.
#pragma once

#include <cstdint>
#include <string>

#include "toolkit/commands.h"

namespace vk::tk {

class Screen;

class LineEditor {
 public:
  LineEditor(int width, int maxLength, char picture = 'X');

  // A new text (cut to the maximum length); the cursor goes to its end.
  void SetText(std::string text);
  const std::string& text() const { return text_; }
  int width() const { return width_; }
  int maxLength() const { return maxLength_; }
  int cursor() const { return cursor_; }
  int scroll() const { return scroll_; }
  bool insertMode() const { return insert_; }
  bool preselected() const { return preselected_; }
  void SetPreselected(bool on) { preselected_ = on && !text_.empty(); }

  // Carries out an editing command (cmd::kLeft, kHome, kBackspace, kDeleteLine …); false for
  // any other command.
  bool Apply(Command command);
  // Types a character; false when the picture or the length refuses it.
  bool Type(uint8_t ch);
  // Puts the cursor under the field's column `offset` (0-based), as a click does.
  void PlaceCursor(int offset);

  // Draws the field at a screen cell: the visible part of the text padded with blanks, in
  // `attr`, or in `preselectedAttr` while preselected.
  void Draw(Screen& screen, int row, int col, uint8_t attr, uint8_t preselectedAttr) const;
  // The screen column of the cursor when the field starts at `col` (behind a full field's last
  // character it stays on that character's cell).
  int CursorColumn(int col) const;

 private:
  bool Accepts(uint8_t& ch) const;
  void KeepCursorVisible();
  void Erase(int from, int count);

  int width_;
  int maxLength_;
  char picture_;
  std::string text_;
  int cursor_ = 0;
  int scroll_ = 0;
  bool insert_ = true;
  bool preselected_ = false;
};

}  // namespace vk::tk
