/*
 * Maps keys and two-key sequences to commands and builds the stock tables for line editors,
 * dialogs and menus. Single keys and sequences live in separate maps; a count per first key tells
 * whether that key still opens a sequence. Second keys go through SequenceChar both when stored
 * and when looked up, so the ways to type a letter meet in one entry. The dialog table starts from
 * the line editor's and adds to it.
 */
#include "toolkit/key_table.h"

namespace vk::tk {

void KeyTable::Set(pc::KeyCode key, Command command) {
  keys_[key] = command;
}

void KeyTable::Remove(pc::KeyCode key) {
  keys_.erase(key);
}

// Does nothing when second is neither a letter nor a digit. The stored id is the first key shifted
// left by eight bits with the normalised character below it: first key 0x250B with 'b' gives
// 0x250B42.
void KeyTable::SetSequence(pc::KeyCode first, char second, Command command) {
  uint8_t ch = SequenceChar(pc::KeyOfChar(static_cast<uint8_t>(second)));
  if (ch == 0) return;
  auto [it, added] = sequences_.insert_or_assign(SequenceId(first, ch), command);
  (void)it;
  // Counts new sequences only; replacing a command must not raise the number, or RemoveSequence
  // would leave the prefix behind.
  if (added) ++prefixes_[first];
}

void KeyTable::RemoveSequence(pc::KeyCode first, char second) {
  uint8_t ch = SequenceChar(pc::KeyOfChar(static_cast<uint8_t>(second)));
  // An unusable character gives 0, an id SetSequence never stores, so this returns early for it
  // too and the count stays untouched.
  if (sequences_.erase(SequenceId(first, ch)) == 0) return;
  if (--prefixes_[first] == 0) prefixes_.erase(first);
}

std::optional<Command> KeyTable::Find(pc::KeyCode key) const {
  auto it = keys_.find(key);
  if (it == keys_.end()) return std::nullopt;
  return it->second;
}

bool KeyTable::StartsSequence(pc::KeyCode key) const {
  return prefixes_.contains(key);
}

std::optional<Command> KeyTable::FindSequence(pc::KeyCode first, pc::KeyCode second) const {
  uint8_t ch = SequenceChar(second);
  if (ch == 0) return std::nullopt;
  auto it = sequences_.find(SequenceId(first, ch));
  if (it == sequences_.end()) return std::nullopt;
  return it->second;
}

uint8_t KeyTable::SequenceChar(pc::KeyCode key) {
  uint8_t ch = pc::CharOf(key);
  // Control codes 1 to 26 stand for A to Z: 2 gives 'B'. Code 13 therefore counts as 'M'.
  if (ch >= 1 && ch <= 26) return static_cast<uint8_t>('A' + ch - 1);
  if (ch >= 'a' && ch <= 'z') return static_cast<uint8_t>(ch - 'a' + 'A');
  if ((ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9')) return ch;
  return 0;
}

namespace {

void SetMouseButtons(KeyTable& t) {
  t.Set(mouse_key::kLeftClick, cmd::kClick);
  t.Set(mouse_key::kLeftHeld, cmd::kClickHeld);
  t.Set(mouse_key::kRightClick, cmd::kCancel);
}

}  // namespace

KeyTable LineEditorKeyTable() {
  using namespace pc::key;
  KeyTable t;
  for (auto [key, command] : {std::pair{kLeft, cmd::kLeft},  {kCtrlS, cmd::kLeft},
                              {kRight, cmd::kRight},         {kCtrlD, cmd::kRight},
                              {kCtrlLeft, cmd::kWordLeft},   {kCtrlA, cmd::kWordLeft},
                              {kCtrlRight, cmd::kWordRight}, {kCtrlF, cmd::kWordRight},
                              {kHome, cmd::kHome},           {kEnd, cmd::kEnd},
                              {kBackspace, cmd::kBackspace}, {kCtrlH, cmd::kBackspace},
                              {kDel, cmd::kDelete},          {kCtrlG, cmd::kDelete},
                              {kCtrlY, cmd::kDeleteLine},    {kIns, cmd::kToggleInsert},
                              {kCtrlV, cmd::kToggleInsert},  {kEnter, cmd::kSelect},
                              {kEsc, cmd::kCancel},          {kF1, cmd::kHelp}}) {
    t.Set(key, command);
  }
  SetMouseButtons(t);
  return t;
}

KeyTable DialogKeyTable() {
  using namespace pc::key;
  KeyTable t = LineEditorKeyTable();
  t.Set(kTab, cmd::kNextField);
  t.Set(kShiftTab, cmd::kPreviousField);
  t.Set(kUp, cmd::kUp);
  t.Set(kDown, cmd::kDown);
  t.Set(kCtrlEnter, cmd::kDone);
  return t;
}

KeyTable MenuKeyTable() {
  using namespace pc::key;
  KeyTable t;
  for (auto [key, command] : {std::pair{kLeft, cmd::kLeft},
                              {kRight, cmd::kRight},
                              {kUp, cmd::kUp},
                              {kDown, cmd::kDown},
                              {kHome, cmd::kHome},
                              {kEnd, cmd::kEnd},
                              {kEnter, cmd::kSelect},
                              {kEsc, cmd::kCancel},
                              {kF1, cmd::kHelp}}) {
    t.Set(key, command);
  }
  SetMouseButtons(t);
  return t;
}

}  // namespace vk::tk
