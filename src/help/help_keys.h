// The help window's commands and its standard key table. Enter (3), Esc and the right mouse
// button (4) and a left click the window does not act on itself (6) end its input; every other
// command the window carries out itself.
#pragma once

#include "toolkit/commands.h"
#include "toolkit/key_table.h"

namespace vk::help {

namespace help_cmd {
// The cursor; the toolkit's codes where it has them.
constexpr tk::Command kLineUp = tk::cmd::kUp;
constexpr tk::Command kLineDown = tk::cmd::kDown;
constexpr tk::Command kColumnLeft = tk::cmd::kLeft;
constexpr tk::Command kColumnRight = tk::cmd::kRight;
constexpr tk::Command kWordLeft = tk::cmd::kWordLeft;
constexpr tk::Command kWordRight = tk::cmd::kWordRight;
constexpr tk::Command kLineStart = tk::cmd::kHome;
constexpr tk::Command kLineEnd = tk::cmd::kEnd;
constexpr tk::Command kPageUp = tk::cmd::kPageUp;
constexpr tk::Command kPageDown = tk::cmd::kPageDown;
constexpr tk::Command kScrollUp = 35;
constexpr tk::Command kScrollDown = 36;
constexpr tk::Command kWindowTop = 37;
constexpr tk::Command kWindowBottom = 38;
constexpr tk::Command kTopicStart = 39;
constexpr tk::Command kTopicEnd = 40;
constexpr tk::Command kNextCrossRef = 41;
constexpr tk::Command kPreviousCrossRef = 42;
constexpr tk::Command kIndex = tk::cmd::kHelp;  // F1
constexpr tk::Command kLastPage = 43;           // Alt F1
constexpr tk::Command kBlockBegin = 44;
constexpr tk::Command kBlockEnd = 45;
constexpr tk::Command kToggleBlock = 46;
constexpr tk::Command kExport = 48;
// What ends the window's input.
constexpr tk::Command kFollow = tk::cmd::kSelect;  // a topic was chosen
constexpr tk::Command kClose = tk::cmd::kCancel;
constexpr tk::Command kError = tk::cmd::kError;
constexpr tk::Command kClick = tk::cmd::kClick;
}  // namespace help_cmd

// Cursor keys, scrolling, cross references, the index, the last page, the block and its export,
// Esc; the mouse buttons as in every toolkit table.
tk::KeyTable HelpKeyTable();

}  // namespace vk::help
