// The file browser's commands and its standard key table. Two-key sequences are written
// Ctrl K, B: Ctrl K followed by B, b or Ctrl B; the second key of Ctrl K, 0 is the digit itself.
#pragma once

#include "toolkit/commands.h"
#include "toolkit/key_table.h"

namespace vk::viewer {

namespace browse_cmd {
constexpr tk::Command kClose = tk::cmd::kCancel;  // Esc, the right mouse button
constexpr tk::Command kHelp = tk::cmd::kHelp;     // F1: the toolkit's help, handed back
constexpr tk::Command kLineUp = 60;
constexpr tk::Command kLineDown = 61;
constexpr tk::Command kPageUp = 62;
constexpr tk::Command kPageDown = 63;
constexpr tk::Command kColumnLeft = 64;
constexpr tk::Command kColumnRight = 65;
constexpr tk::Command kTenLeft = 66;
constexpr tk::Command kTenRight = 67;
constexpr tk::Command kLeftEdge = 68;   // horizontal offset 0
constexpr tk::Command kRightEdge = 69;  // the longest visible line's end at the right edge
constexpr tk::Command kFileStart = 70;
constexpr tk::Command kFileEnd = 71;
constexpr tk::Command kBlockBegin = 72;      // at the top line
constexpr tk::Command kBlockEnd = 73;        // after the top line
constexpr tk::Command kBlockEndBottom = 74;  // after the bottom line
constexpr tk::Command kBlockShow = 75;       // block display on/off
constexpr tk::Command kGoBlockBegin = 76;
constexpr tk::Command kGoBlockEnd = 77;
constexpr tk::Command kPrintBlock = 78;
constexpr tk::Command kWriteBlock = 79;  // asks for an output file
constexpr tk::Command kNewFile = 80;     // asks for another file to view
constexpr tk::Command kSetMarker0 = 81;  // … kSetMarker0 + 3
constexpr tk::Command kGoMarker0 = 85;   // … kGoMarker0 + 3
constexpr tk::Command kGoToLine = 89;
constexpr tk::Command kToggleHex = 90;
constexpr tk::Command kToggleSevenBit = 91;
constexpr tk::Command kToggleTabs = 92;
constexpr tk::Command kSearch = 103;
constexpr tk::Command kSearchAgain = 105;
}  // namespace browse_cmd

constexpr int kMarkers = 4;

// The browser's standard keys:
//   Up, Ctrl E, Ctrl W / Down, Ctrl X, Ctrl Z      a line up / down
//   PgUp, Ctrl R / PgDn, Ctrl C                     a window height less one line
//   Left, Ctrl S / Right, Ctrl D                    a column
//   Ctrl Left, Ctrl A / Ctrl Right, Ctrl F          ten columns
//   Home, Ctrl Q S / End, Ctrl Q D                  horizontal offset 0 / longest line's end
//   Ctrl PgUp, Ctrl Q R / Ctrl PgDn, Ctrl Q C       beginning / end of the file
//   F7, Ctrl K B / F8, Ctrl K K / Ctrl B K          block begin / end after the top / bottom line
//   Ctrl K H, Ctrl Q B, Ctrl Q K, Ctrl K P          block display, to its begin / end, print it
//   Ctrl K W, F3, Ctrl K N                          write the block, view another file
//   Ctrl K 0..3 / Ctrl Q 0..3                       set or clear / go to a place marker
//   Ctrl J L                                        go to a line
//   Ctrl H, Backspace / Ctrl Q H / Ctrl Q T         hex display / 7-bit display / tab expansion
//   Ctrl Q F / Ctrl L                               search / search again
//   F1 help, Esc close; the left mouse button 6 (134 while held), the right one closes.
tk::KeyTable BrowserKeyTable();

}  // namespace vk::viewer
