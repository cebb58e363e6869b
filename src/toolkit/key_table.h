// A key table: which key, or which two-key sequence (Ctrl K, B style), gives which command.
// The second key of a sequence is a letter or a digit; the letter may be typed plain, shifted or
// with Ctrl, so Ctrl K, B; Ctrl K, b and Ctrl K, Ctrl B are one sequence.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <unordered_map>

#include "pc/keys.h"
#include "toolkit/commands.h"

namespace vk::tk {

class KeyTable {
 public:
  void Set(pc::KeyCode key, Command command);
  void Remove(pc::KeyCode key);
  // `second` is the letter (either case) or digit of the second key.
  void SetSequence(pc::KeyCode first, char second, Command command);
  void RemoveSequence(pc::KeyCode first, char second);

  std::optional<Command> Find(pc::KeyCode key) const;
  // True when the key begins a two-key sequence (it then has no meaning of its own).
  bool StartsSequence(pc::KeyCode key) const;
  std::optional<Command> FindSequence(pc::KeyCode first, pc::KeyCode second) const;

  // What a typed key counts as when it comes second: its upper-case letter (Ctrl letters
  // included) or its digit; 0 for any other key.
  static uint8_t SequenceChar(pc::KeyCode key);

 private:
  static uint32_t SequenceId(pc::KeyCode first, uint8_t second) {
    return static_cast<uint32_t>(first) << 8 | second;
  }

  std::unordered_map<pc::KeyCode, Command> keys_;
  std::map<uint32_t, Command> sequences_;
  std::unordered_map<pc::KeyCode, int> prefixes_;  // first key → number of its sequences
};

// The line editor's keys: Left/Right (Ctrl S/Ctrl D), Ctrl Left/Ctrl Right (Ctrl A/Ctrl F) by
// words, Home, End, Backspace (Ctrl H), Del (Ctrl G), Ctrl Y clears the line, Ins (Ctrl V)
// toggles insert/overwrite, Enter accepts (3), Esc cancels (4), F1 is help (31); the left mouse
// button gives 6 (134 while held), the right one 4.
KeyTable LineEditorKeyTable();

// A dialog's keys: the line editor's, and Tab/Shift-Tab to the next/previous control (32/33),
// Up/Down (14/15) within a group of items or to the previous/next control, Ctrl-Enter leaves with
// the values accepted (47).
KeyTable DialogKeyTable();

// A menu's keys: Left/Right along the bar (10/11), Up/Down in a pull-down (14/15), Home/End
// (8/9), Enter selects (3), Esc goes back (4), F1 is help (31); mouse buttons as above.
KeyTable MenuKeyTable();

}  // namespace vk::tk
