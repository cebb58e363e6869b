#include "pc/keys.h"

#include <array>
#include <cstdio>
#include <cstring>

namespace vk::pc {
namespace {

// Scan codes of the US layout for the printable ASCII characters.
uint8_t AsciiScan(uint8_t ch) {
  static constexpr const char* kRows[] = {
      "1234567890-=",  // 0x02..0x0D
      "qwertyuiop[]",  // 0x10..0x1B
      "asdfghjkl;'`",  // 0x1E..0x29
      "\\zxcvbnm,./",  // 0x2B..0x35
  };
  static constexpr uint8_t kStarts[] = {0x02, 0x10, 0x1E, 0x2B};
  static constexpr const char* kShifted[] = {"!@#$%^&*()_+", "QWERTYUIOP{}", "ASDFGHJKL:\"~",
                                             "|ZXCVBNM<>?"};
  if (ch == ' ') return 0x39;
  for (int r = 0; r < 4; ++r) {
    const char* p = std::strchr(kRows[r], ch);
    if (p != nullptr && ch != 0) return static_cast<uint8_t>(kStarts[r] + (p - kRows[r]));
    p = std::strchr(kShifted[r], ch);
    if (p != nullptr && ch != 0) return static_cast<uint8_t>(kStarts[r] + (p - kShifted[r]));
  }
  return 0;
}

}  // namespace

uint8_t ScanCodeOf(uint8_t ch) {
  if (ch == 0x1B) return 0x01;
  if (ch == 0x0D) return 0x1C;
  if (ch == 0x09) return 0x0F;
  if (ch == 0x08) return 0x0E;
  if (ch >= 1 && ch <= 26) return AsciiScan(static_cast<uint8_t>('a' + ch - 1));
  if (ch < 0x80) return AsciiScan(ch);
  return 0;
}

KeyCode AltKeyOf(uint8_t ch) {
  if (ch >= 'a' && ch <= 'z') ch = static_cast<uint8_t>(ch - 'a' + 'A');
  if (ch >= 'A' && ch <= 'Z') return static_cast<KeyCode>(AsciiScan(ch) << 8);
  if (ch >= '1' && ch <= '9') return static_cast<KeyCode>((0x78 + ch - '1') << 8);
  if (ch == '0') return key::kAlt0;
  return 0;
}

KeyCode CtrlKeyOf(uint8_t letter) {
  if (letter >= 'a' && letter <= 'z') letter = static_cast<uint8_t>(letter - 'a' + 'A');
  if (letter < 'A' || letter > 'Z') return 0;
  uint8_t ctrl = static_cast<uint8_t>(letter - 'A' + 1);
  return static_cast<KeyCode>(AsciiScan(static_cast<uint8_t>(letter)) << 8 | ctrl);
}

uint8_t AltKeyChar(KeyCode k) {
  if (CharOf(k) != 0) return 0;
  for (uint8_t c = 'A'; c <= 'Z'; ++c)
    if (AltKeyOf(c) == k) return c;
  for (uint8_t c = '0'; c <= '9'; ++c)
    if (AltKeyOf(c) == k) return c;
  return 0;
}

const char* KeyName(KeyCode k) {
  struct Named {
    KeyCode code;
    const char* name;
  };
  static constexpr Named kNames[] = {
      {key::kEsc, "kEsc"},           {key::kEnter, "kEnter"},
      {key::kCtrlEnter, "kCtrlEnter"}, {key::kTab, "kTab"},
      {key::kShiftTab, "kShiftTab"}, {key::kBackspace, "kBackspace"},
      {key::kCtrlBackspace, "kCtrlBackspace"}, {key::kSpace, "kSpace"},
      {key::kUp, "kUp"},             {key::kDown, "kDown"},
      {key::kLeft, "kLeft"},         {key::kRight, "kRight"},
      {key::kHome, "kHome"},         {key::kEnd, "kEnd"},
      {key::kPgUp, "kPgUp"},         {key::kPgDn, "kPgDn"},
      {key::kIns, "kIns"},           {key::kDel, "kDel"},
      {key::kCtrlLeft, "kCtrlLeft"}, {key::kCtrlRight, "kCtrlRight"},
      {key::kCtrlUp, "kCtrlUp"},     {key::kCtrlDown, "kCtrlDown"},
      {key::kCtrlHome, "kCtrlHome"}, {key::kCtrlEnd, "kCtrlEnd"},
      {key::kCtrlPgUp, "kCtrlPgUp"}, {key::kCtrlPgDn, "kCtrlPgDn"},
      {key::kShiftUp, "kShiftUp"},   {key::kShiftDown, "kShiftDown"},
      {key::kShiftLeft, "kShiftLeft"}, {key::kShiftRight, "kShiftRight"},
      {key::kF11, "kF11"},           {key::kF12, "kF12"},
  };
  for (const auto& n : kNames)
    if (n.code == k) return n.name;

  // Generated names, kept in a small table of static buffers (diagnostics only).
  static thread_local std::array<char, 32> buffer;
  uint8_t scan = ScanOf(k);
  uint8_t ch = CharOf(k);
  if (ch == 0 && scan >= 0x3B && scan <= 0x44) {
    std::snprintf(buffer.data(), buffer.size(), "kF%d", scan - 0x3B + 1);
  } else if (ch == 0 && scan >= 0x54 && scan <= 0x5D) {
    std::snprintf(buffer.data(), buffer.size(), "kShiftF%d", scan - 0x54 + 1);
  } else if (ch == 0 && scan >= 0x5E && scan <= 0x67) {
    std::snprintf(buffer.data(), buffer.size(), "kCtrlF%d", scan - 0x5E + 1);
  } else if (ch == 0 && scan >= 0x68 && scan <= 0x71) {
    std::snprintf(buffer.data(), buffer.size(), "kAltF%d", scan - 0x68 + 1);
  } else if (AltKeyChar(k) != 0) {
    std::snprintf(buffer.data(), buffer.size(), "kAlt%c", AltKeyChar(k));
  } else if (ch >= 1 && ch <= 26 && k == CtrlKeyOf(static_cast<uint8_t>('A' + ch - 1))) {
    std::snprintf(buffer.data(), buffer.size(), "kCtrl%c", 'A' + ch - 1);
  } else if (ch >= 0x20 && ch < 0x7F) {
    std::snprintf(buffer.data(), buffer.size(), "'%c'", ch);
  } else {
    std::snprintf(buffer.data(), buffer.size(), "0x%04X", k);
  }
  return buffer.data();
}

}  // namespace vk::pc
