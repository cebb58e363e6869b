// The toolkit's command codes and the pseudo key codes by which mouse buttons reach a command
// map. Codes 201..254 belong to the program: the toolkit never acts on them and hands them back
// to whoever runs the component.
#pragma once

#include <cstdint>

#include "pc/keys.h"

namespace vk::tk {

using Command = uint8_t;

namespace cmd {

constexpr Command kNone = 0;  // nothing happened (an unknown two-key sequence, an ignored event)
constexpr Command kKey = 1;   // a key the map does not know: the component looks at lastKey()

constexpr Command kSelect = 3;  // Enter: choose, accept, press the default button
constexpr Command kCancel = 4;  // Esc, the right mouse button
constexpr Command kError =
    5;  // the component cannot work (bad geometry, a control that does not fit)
// A left click the component did not act on itself (or a drag or resize it carried out); the
// clicked cell is in CommandMap::clickRow()/clickCol(), and the window's HitTest names the
// mouse region under it.
constexpr Command kClick = 6;

// Line editing (text fields and the line editor).
constexpr Command kHome = 8;
constexpr Command kEnd = 9;
constexpr Command kLeft = 10;
constexpr Command kRight = 11;
constexpr Command kWordLeft = 12;
constexpr Command kWordRight = 13;
constexpr Command kUp = 14;
constexpr Command kDown = 15;
constexpr Command kPageUp = 16;
constexpr Command kPageDown = 17;
constexpr Command kBackspace = 24;
constexpr Command kDelete = 25;
constexpr Command kDeleteLine = 28;
constexpr Command kToggleInsert = 30;

constexpr Command kHelp = 31;  // F1

// Dialogs.
constexpr Command kNextField = 32;      // Tab
constexpr Command kPreviousField = 33;  // Shift-Tab
// Ctrl-Enter: leave a dialog with its values accepted but no button pressed.
constexpr Command kDone = 47;

// The left button still held where it was pressed: repeated while it stays down (first after
// kHoldDelayMs, then every kHoldRepeatMs), so that held arrows keep scrolling. Components that
// have nothing to repeat ignore it; callers treat it like kClick.
constexpr Command kClickHeld = 134;

constexpr Command kFirstProgramCommand = 201;

}  // namespace cmd

// Pseudo key codes of the mouse. They stand in the key tables beside the keys, so that a
// component can map a mouse button to any command.
namespace mouse_key {
constexpr pc::KeyCode kLeftClick = 0xF000;  // the mouse-click key code: the left button pressed
constexpr pc::KeyCode kRightClick = 0xF100;
constexpr pc::KeyCode kLeftHeld = 0xF200;  // the left button still down (see cmd::kClickHeld)
inline bool IsMouseKey(pc::KeyCode k) {
  return k == kLeftClick || k == kRightClick || k == kLeftHeld;
}
}  // namespace mouse_key

constexpr int kHoldDelayMs = 400;
constexpr int kHoldRepeatMs = 100;

}  // namespace vk::tk
