// Turns the bytes a terminal sends into BIOS key codes and mouse events. A pure parser: bytes in,
// events out, and an explicit timeout step for the one thing bytes alone cannot tell — whether
// an ESC is the Esc key or the start of a sequence (ESC + key is Alt+key).
//
// Understood: the CSI and SS3 forms of xterm, tmux, rxvt and the Linux console for the cursor
// block and F1–F12 with their Shift, Ctrl and Alt parameters; ESC-prefixed Alt keys; control
// characters; UTF-8 text (characters without a code page 437 form are dropped); SGR (1006) and
// X10 mouse reports.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "pc/keys.h"
#include "pc/mouse.h"

namespace vk::host {

struct InputEvent {
  enum class Kind : uint8_t { kKey, kMouse };
  Kind kind = Kind::kKey;
  pc::KeyCode key = pc::key::kNone;
  pc::MouseEvent mouse;  // 0-based cell

  static InputEvent Key(pc::KeyCode code) { return InputEvent{Kind::kKey, code, {}}; }
  static InputEvent Mouse(pc::MouseEvent::Kind kind, uint8_t button, int row, int col) {
    return InputEvent{Kind::kMouse, pc::key::kNone, pc::MouseEvent{kind, button, row, col}};
  }
  friend bool operator==(const InputEvent& a, const InputEvent& b);
};

class KeyDecoder {
 public:
  // Decodes what can be decoded; an incomplete sequence at the end is held back for the next
  // call or the timeout.
  std::vector<InputEvent> Feed(std::string_view bytes);

  // True while bytes are held back waiting for the rest of a sequence.
  bool Pending() const { return !held_.empty(); }

  // No more bytes came in time: the held bytes count as typed (a lone ESC is Esc).
  std::vector<InputEvent> Timeout();

 private:
  struct Step;
  Step Parse(std::string_view s, std::size_t at, bool atEnd);
  Step ParseEscape(std::string_view s, std::size_t at, bool atEnd);
  Step ParseCsi(std::string_view s, std::size_t at, bool atEnd);
  Step ParseSs3(std::string_view s, std::size_t at, bool atEnd);
  Step ParseText(std::string_view s, std::size_t at, bool atEnd);
  std::vector<InputEvent> Run(bool atEnd);

  std::string held_;
  uint8_t x10Button_ = 0;  // the button an X10 release report stands for
};

// The BIOS code of the key with Alt held, where the BIOS has one (else the key unchanged).
pc::KeyCode AltVariant(pc::KeyCode code);

}  // namespace vk::host
