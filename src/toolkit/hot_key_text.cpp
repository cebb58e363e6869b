/*
 * Splits labels into text and a marked hot key, draws them, and reduces key codes to the same
 * upper-case form, so that a key and a label can be compared directly.
 */
#include "toolkit/hot_key_text.h"

#include "codepage/cp437.h"
#include "pc/keys.h"
#include "toolkit/screen.h"

namespace vk::tk {

// Only the first "&" with a character after it is a marker; the next pass adds that character to
// the text. "Sa&ve" gives "Save", index 2 and hot key 'V'.
HotKeyText HotKeyText::Parse(std::string_view label) {
  HotKeyText out;
  for (size_t i = 0; i < label.size(); ++i) {
    if (label[i] == '&' && out.hotIndex < 0 && i + 1 < label.size()) {
      out.hotIndex = static_cast<int>(out.text.size());
      out.hotKey = codepage::UpperCp437(static_cast<uint8_t>(label[i + 1]));
      continue;
    }
    out.text.push_back(label[i]);
  }
  return out;
}

HotKeyText HotKeyText::AtPosition(std::string name, int position) {
  HotKeyText out;
  out.text = std::move(name);
  if (position >= 1 && position <= out.Length()) {
    out.hotIndex = position - 1;
    out.hotKey =
        codepage::UpperCp437(static_cast<uint8_t>(out.text[static_cast<size_t>(position - 1)]));
  }
  return out;
}

void HotKeyText::Draw(Screen& screen, int row, int col, uint8_t attr, uint8_t hotAttr) const {
  screen.WriteAt(text, row, col, attr);
  // Comes after WriteAt, which would otherwise paint over the marked cell.
  if (hotIndex >= 0)
    screen.PutCell(row, col + hotIndex,
                   pc::Cell{static_cast<uint8_t>(text[static_cast<size_t>(hotIndex)]), hotAttr});
}

uint8_t HotKeyOf(uint16_t keyCode, bool plainToo) {
  if (uint8_t alt = pc::AltKeyChar(keyCode); alt != 0) return alt;
  if (!plainToo) return 0;
  uint8_t ch = pc::CharOf(keyCode);
  if (ch <= ' ') return 0;
  return codepage::UpperCp437(ch);
}

}  // namespace vk::tk
