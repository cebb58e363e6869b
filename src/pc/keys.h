// BIOS key codes: scan code in the high byte, character in the low byte, as the BIOS keyboard
// queue delivers them. Every key the program and its toolkit react to has its name here.
#pragma once

#include <cstdint>

namespace vk::pc {

using KeyCode = uint16_t;

namespace key {

constexpr KeyCode kNone = 0x0000;

// Editing and control keys.
constexpr KeyCode kEsc = 0x011B;
constexpr KeyCode kEnter = 0x1C0D;
constexpr KeyCode kCtrlEnter = 0x1C0A;
constexpr KeyCode kTab = 0x0F09;
constexpr KeyCode kShiftTab = 0x0F00;
constexpr KeyCode kBackspace = 0x0E08;
constexpr KeyCode kCtrlBackspace = 0x0E7F;
constexpr KeyCode kSpace = 0x3920;

// Cursor block.
constexpr KeyCode kUp = 0x4800;
constexpr KeyCode kDown = 0x5000;
constexpr KeyCode kLeft = 0x4B00;
constexpr KeyCode kRight = 0x4D00;
constexpr KeyCode kHome = 0x4700;
constexpr KeyCode kEnd = 0x4F00;
constexpr KeyCode kPgUp = 0x4900;
constexpr KeyCode kPgDn = 0x5100;
constexpr KeyCode kIns = 0x5200;
constexpr KeyCode kDel = 0x5300;
constexpr KeyCode kCtrlLeft = 0x7300;
constexpr KeyCode kCtrlRight = 0x7400;
constexpr KeyCode kCtrlUp = 0x8D00;
constexpr KeyCode kCtrlDown = 0x9100;
constexpr KeyCode kCtrlHome = 0x7700;
constexpr KeyCode kCtrlEnd = 0x7500;
constexpr KeyCode kCtrlPgUp = 0x8400;
constexpr KeyCode kCtrlPgDn = 0x7600;
constexpr KeyCode kShiftUp = 0x4838;    // with Num Lock semantics the BIOS sends the digit;
constexpr KeyCode kShiftDown = 0x5032;  // these are what it sends for Shift+cursor keys
constexpr KeyCode kShiftLeft = 0x4B34;
constexpr KeyCode kShiftRight = 0x4D36;

// Function keys.
constexpr KeyCode kF1 = 0x3B00;
constexpr KeyCode kF2 = 0x3C00;
constexpr KeyCode kF3 = 0x3D00;
constexpr KeyCode kF4 = 0x3E00;
constexpr KeyCode kF5 = 0x3F00;
constexpr KeyCode kF6 = 0x4000;
constexpr KeyCode kF7 = 0x4100;
constexpr KeyCode kF8 = 0x4200;
constexpr KeyCode kF9 = 0x4300;
constexpr KeyCode kF10 = 0x4400;
constexpr KeyCode kF11 = 0x8500;
constexpr KeyCode kF12 = 0x8600;
constexpr KeyCode kShiftF1 = 0x5400;  // Shift-F1..F10: 0x5400..0x5D00
constexpr KeyCode kCtrlF1 = 0x5E00;   // Ctrl-F1..F10:  0x5E00..0x6700
constexpr KeyCode kAltF1 = 0x6800;    // Alt-F1..F10:   0x6800..0x7100
constexpr KeyCode kAltF10 = 0x7100;

// Ctrl-letters: the letter's scan code with the control character 1..26.
constexpr KeyCode kCtrlA = 0x1E01;
constexpr KeyCode kCtrlB = 0x3002;
constexpr KeyCode kCtrlC = 0x2E03;
constexpr KeyCode kCtrlD = 0x2004;
constexpr KeyCode kCtrlE = 0x1205;
constexpr KeyCode kCtrlF = 0x2106;
constexpr KeyCode kCtrlG = 0x2207;
constexpr KeyCode kCtrlH = 0x2308;
constexpr KeyCode kCtrlI = 0x1709;
constexpr KeyCode kCtrlJ = 0x240A;
constexpr KeyCode kCtrlK = 0x250B;
constexpr KeyCode kCtrlL = 0x260C;
constexpr KeyCode kCtrlM = 0x320D;
constexpr KeyCode kCtrlN = 0x310E;
constexpr KeyCode kCtrlO = 0x180F;
constexpr KeyCode kCtrlP = 0x1910;
constexpr KeyCode kCtrlQ = 0x1011;
constexpr KeyCode kCtrlR = 0x1312;
constexpr KeyCode kCtrlS = 0x1F13;
constexpr KeyCode kCtrlT = 0x1414;
constexpr KeyCode kCtrlU = 0x1615;
constexpr KeyCode kCtrlV = 0x2F16;
constexpr KeyCode kCtrlW = 0x1117;
constexpr KeyCode kCtrlX = 0x2D18;
constexpr KeyCode kCtrlY = 0x1519;
constexpr KeyCode kCtrlZ = 0x2C1A;

// Alt-letters: the letter's scan code with character 0.
constexpr KeyCode kAltA = 0x1E00;
constexpr KeyCode kAltB = 0x3000;
constexpr KeyCode kAltC = 0x2E00;
constexpr KeyCode kAltD = 0x2000;
constexpr KeyCode kAltE = 0x1200;
constexpr KeyCode kAltF = 0x2100;
constexpr KeyCode kAltG = 0x2200;
constexpr KeyCode kAltH = 0x2300;
constexpr KeyCode kAltI = 0x1700;
constexpr KeyCode kAltJ = 0x2400;
constexpr KeyCode kAltK = 0x2500;
constexpr KeyCode kAltL = 0x2600;
constexpr KeyCode kAltM = 0x3200;
constexpr KeyCode kAltN = 0x3100;
constexpr KeyCode kAltO = 0x1800;
constexpr KeyCode kAltP = 0x1900;
constexpr KeyCode kAltQ = 0x1000;
constexpr KeyCode kAltR = 0x1300;
constexpr KeyCode kAltS = 0x1F00;
constexpr KeyCode kAltT = 0x1400;
constexpr KeyCode kAltU = 0x1600;
constexpr KeyCode kAltV = 0x2F00;
constexpr KeyCode kAltW = 0x1100;
constexpr KeyCode kAltX = 0x2D00;
constexpr KeyCode kAltY = 0x1500;
constexpr KeyCode kAltZ = 0x2C00;
constexpr KeyCode kAlt1 = 0x7800;  // Alt-1..Alt-9: 0x7800..0x8000, Alt-0: 0x8100
constexpr KeyCode kAlt0 = 0x8100;

}  // namespace key

// The scan code the BIOS pairs with a typed character on a standard keyboard (0 for characters
// that have no key of their own, such as the national letters).
uint8_t ScanCodeOf(uint8_t ch);

// The key code of a typed character: its scan code and the character.
inline KeyCode KeyOfChar(uint8_t ch) { return static_cast<KeyCode>(ScanCodeOf(ch) << 8 | ch); }

// The key code of Alt with a letter or digit (0 when there is none).
KeyCode AltKeyOf(uint8_t ch);

// The key code of Ctrl with a letter (0 when there is none).
KeyCode CtrlKeyOf(uint8_t letter);

inline uint8_t CharOf(KeyCode k) { return static_cast<uint8_t>(k & 0xFF); }
inline uint8_t ScanOf(KeyCode k) { return static_cast<uint8_t>(k >> 8); }

// For a code produced by Alt with a letter or digit, that letter or digit in upper case; else 0.
uint8_t AltKeyChar(KeyCode k);

// The constant's name of a key ("kCtrlPgDn", "kAltH", "'a'"); used by diagnostics.
const char* KeyName(KeyCode k);

}  // namespace vk::pc
