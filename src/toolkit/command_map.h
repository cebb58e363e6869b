// A command processor: reads keys and mouse buttons and turns them into commands through a key
// table. Each component that takes input has one; it starts from a standard table (a copy, so
// that changes stay with that component) or shares a table that several components change
// together.
//
// Mouse buttons arrive as the pseudo keys of commands.h: the left button pressed is
// mouse_key::kLeftClick (command 6 in the standard tables), the right one kRightClick (4), and
// while the left button stays down kLeftHeld repeats (134). The clicked cell is kept for hit
// tests. Mouse releases give no command.
#pragma once

#include <cstdint>

#include "toolkit/commands.h"
#include "toolkit/key_table.h"
#include "toolkit/mouse_pointer.h"

namespace vk::tk {

class Screen;

class CommandMap {
 public:
  // A map with its own copy of `table`.
  explicit CommandMap(KeyTable table = KeyTable()) : own_(std::move(table)) {}
  // A map working on a table that outlives it and that others may share.
  static CommandMap Sharing(KeyTable& shared);

  KeyTable& table() { return shared_ != nullptr ? *shared_ : own_; }
  const KeyTable& table() const { return shared_ != nullptr ? *shared_ : own_; }
  void SetKey(pc::KeyCode key, Command command) { table().Set(key, command); }

  // Waits for the next key, two-key sequence or mouse button and returns its command: the
  // table's, cmd::kKey for a key the table does not know (lastKey() tells which), cmd::kNone
  // for a sequence the table does not know or a mouse button without meaning.
  Command Read(Screen& screen);

  // What the last Read gave, until ResetLastCommand.
  Command lastCommand() const { return lastCommand_; }
  pc::KeyCode lastKey() const { return lastKey_; }
  bool LastWasClick() const { return lastKey_ == mouse_key::kLeftClick; }
  void ResetLastCommand();

  // The cell of the last mouse button read, 1-based.
  int clickRow() const { return clickRow_; }
  int clickCol() const { return clickCol_; }

  // Mouse input is on by default; off, mouse events are dropped.
  void EnableMouse(bool on) { mouseEnabled_ = on; }
  bool mouseEnabled() const { return mouseEnabled_; }
  // The pointer shown while this map waits (and while its windows are moved or resized).
  void SetPointer(const PointerStyle& pointer) { pointer_ = pointer; }
  const PointerStyle& pointer() const { return pointer_; }
  // Whether a held left button repeats as kLeftHeld (on by default).
  void SetHoldRepeat(bool on) { holdRepeat_ = on; }

  // Drops keys typed ahead, and mouse events not yet read.
  static void DiscardTypeAhead(Screen& screen);
  static void DiscardMouseEvents(Screen& screen);

 private:
  pc::KeyCode NextKey(Screen& screen);

  KeyTable own_;
  KeyTable* shared_ = nullptr;
  Command lastCommand_ = cmd::kNone;
  pc::KeyCode lastKey_ = pc::key::kNone;
  int clickRow_ = 0;
  int clickCol_ = 0;
  bool mouseEnabled_ = true;
  PointerStyle pointer_;
  bool holdRepeat_ = true;
  bool holding_ = false;
  uint64_t holdDueMs_ = 0;
};

}  // namespace vk::tk
