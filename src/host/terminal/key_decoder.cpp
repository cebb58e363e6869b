#include "host/terminal/key_decoder.h"

#include <array>
#include <optional>

#include "codepage/cp437.h"

namespace vk::host {

bool operator==(const InputEvent& a, const InputEvent& b) {
  if (a.kind != b.kind) return false;
  if (a.kind == InputEvent::Kind::kKey) return a.key == b.key;
  return a.mouse.kind == b.mouse.kind && a.mouse.button == b.mouse.button &&
         a.mouse.row == b.mouse.row && a.mouse.col == b.mouse.col;
}

namespace {

constexpr char kEscByte = 0x1B;
// A sequence longer than this without its final byte is noise, not a key.
constexpr std::size_t kMaxSequence = 48;

// The keys of the cursor block and the function keys, plain and with one modifier.
struct Modified {
  pc::KeyCode plain, shift, ctrl, alt;
};

enum NamedKey : uint8_t {
  kUpKey,
  kDownKey,
  kRightKey,
  kLeftKey,
  kHomeKey,
  kEndKey,
  kPgUpKey,
  kPgDnKey,
  kInsKey,
  kDelKey,
  kF1Key,
  kF2Key,
  kF3Key,
  kF4Key,
  kF5Key,
  kF6Key,
  kF7Key,
  kF8Key,
  kF9Key,
  kF10Key,
  kF11Key,
  kF12Key,
  kNamedKeys
};

constexpr std::array<Modified, kNamedKeys> kModified = {{
    {0x4800, 0x4838, 0x8D00, 0x9800},  // Up (Shift gives the key pad's digit, as the BIOS does)
    {0x5000, 0x5032, 0x9100, 0xA000},  // Down
    {0x4D00, 0x4D36, 0x7400, 0x9D00},  // Right
    {0x4B00, 0x4B34, 0x7300, 0x9B00},  // Left
    {0x4700, 0x4700, 0x7700, 0x9700},  // Home
    {0x4F00, 0x4F00, 0x7500, 0x9F00},  // End
    {0x4900, 0x4900, 0x8400, 0x9900},  // PgUp
    {0x5100, 0x5100, 0x7600, 0xA100},  // PgDn
    {0x5200, 0x5200, 0x9200, 0xA200},  // Ins
    {0x5300, 0x5300, 0x9300, 0xA300},  // Del
    {0x3B00, 0x5400, 0x5E00, 0x6800},  // F1
    {0x3C00, 0x5500, 0x5F00, 0x6900},  // F2
    {0x3D00, 0x5600, 0x6000, 0x6A00},  // F3
    {0x3E00, 0x5700, 0x6100, 0x6B00},  // F4
    {0x3F00, 0x5800, 0x6200, 0x6C00},  // F5
    {0x4000, 0x5900, 0x6300, 0x6D00},  // F6
    {0x4100, 0x5A00, 0x6400, 0x6E00},  // F7
    {0x4200, 0x5B00, 0x6500, 0x6F00},  // F8
    {0x4300, 0x5C00, 0x6600, 0x7000},  // F9
    {0x4400, 0x5D00, 0x6700, 0x7100},  // F10
    {0x8500, 0x8700, 0x8900, 0x8B00},  // F11
    {0x8600, 0x8800, 0x8A00, 0x8C00},  // F12
}};

// xterm's modifier parameter: 1 + (1 Shift, 2 Alt, 4 Ctrl). Alt wins over Ctrl over Shift.
pc::KeyCode WithModifier(NamedKey named, int parameter) {
  const Modified& m = kModified[named];
  int bits = parameter > 1 ? parameter - 1 : 0;
  if (bits & 2) return m.alt;
  if (bits & 4) return m.ctrl;
  if (bits & 1) return m.shift;
  return m.plain;
}

// The final byte of CSI A…H / SS3 A…S forms.
std::optional<NamedKey> LetterKey(char final) {
  switch (final) {
    case 'A':
      return kUpKey;
    case 'B':
      return kDownKey;
    case 'C':
      return kRightKey;
    case 'D':
      return kLeftKey;
    case 'H':
      return kHomeKey;
    case 'F':
      return kEndKey;
    case 'P':
      return kF1Key;
    case 'Q':
      return kF2Key;
    case 'R':
      return kF3Key;
    case 'S':
      return kF4Key;
    default:
      return std::nullopt;
  }
}

// The number of CSI n ~ (vt220 style; xterm, tmux, rxvt, the Linux console).
std::optional<NamedKey> TildeKey(int number) {
  switch (number) {
    case 1:
      return kHomeKey;  // tmux, the Linux console, rxvt
    case 2:
      return kInsKey;
    case 3:
      return kDelKey;
    case 4:
      return kEndKey;  // tmux, the Linux console
    case 5:
      return kPgUpKey;
    case 6:
      return kPgDnKey;
    case 7:
      return kHomeKey;  // rxvt
    case 8:
      return kEndKey;  // rxvt
    case 11:
      return kF1Key;  // rxvt and old xterm
    case 12:
      return kF2Key;
    case 13:
      return kF3Key;
    case 14:
      return kF4Key;
    case 15:
      return kF5Key;
    case 17:
      return kF6Key;
    case 18:
      return kF7Key;
    case 19:
      return kF8Key;
    case 20:
      return kF9Key;
    case 21:
      return kF10Key;
    case 23:
      return kF11Key;
    case 24:
      return kF12Key;
    default:
      return std::nullopt;
  }
}

// A plain byte below 0x80 as a key: control characters as the Ctrl keys that send them.
std::optional<pc::KeyCode> ByteKey(uint8_t b) {
  switch (b) {
    case 0x00:
      return pc::KeyCode{0x0300};  // Ctrl-@ / Ctrl-Space
    case 0x08:
      return pc::key::kCtrlH;  // Ctrl-H (and Backspace on terminals set to ^H)
    case 0x09:
      return pc::key::kTab;
    case 0x0A:
      return pc::key::kCtrlJ;  // Ctrl-J: what tmux and xterm send for C-j
    case 0x0D:
      return pc::key::kEnter;
    case 0x1B:
      return pc::key::kEsc;
    case 0x1C:
      return pc::KeyCode{0x2B1C};  // Ctrl-backslash
    case 0x1D:
      return pc::KeyCode{0x1B1D};  // Ctrl-]
    case 0x1E:
      return pc::KeyCode{0x071E};  // Ctrl-^
    case 0x1F:
      return pc::KeyCode{0x0C1F};  // Ctrl-_
    case 0x7F:
      return pc::key::kBackspace;  // what xterm, tmux and the Linux console send
    default:
      break;
  }
  if (b >= 1 && b <= 26) return pc::CtrlKeyOf(static_cast<uint8_t>('A' + b - 1));
  if (b >= 0x20 && b < 0x7F) return pc::KeyOfChar(b);
  return std::nullopt;
}

// Alt with a typed byte, where the BIOS has a code for it.
std::optional<pc::KeyCode> AltByteKey(uint8_t b) {
  if (pc::KeyCode k = pc::AltKeyOf(b); k != 0) return k;
  switch (b) {
    case '-':
      return pc::KeyCode{0x8200};
    case '=':
      return pc::KeyCode{0x8300};
    case 0x7F:
      return pc::KeyCode{0x0E00};  // Alt-Backspace
    case 0x0D:
      return pc::KeyCode{0x1C00};  // Alt-Enter
    case 0x09:
      return pc::KeyCode{0xA500};  // Alt-Tab
    default:
      return std::nullopt;
  }
}

struct Params {
  char prefix = 0;  // '<', '?', '>' or '='
  std::array<int, 4> values{};
  int count = 0;
  int Get(int i, int fallback) const { return i < count && values[i] > 0 ? values[i] : fallback; }
};

Params ParseParams(std::string_view text) {
  Params p;
  std::size_t i = 0;
  if (!text.empty() && (text[0] == '<' || text[0] == '?' || text[0] == '>' || text[0] == '=')) {
    p.prefix = text[0];
    i = 1;
  }
  if (i < text.size()) p.count = 1;
  for (; i < text.size(); ++i) {
    char c = text[i];
    if (c == ';' || c == ':') {
      if (p.count < static_cast<int>(p.values.size())) ++p.count;
    } else if (c >= '0' && c <= '9' && p.count <= static_cast<int>(p.values.size())) {
      int& v = p.values[static_cast<size_t>(p.count - 1)];
      if (v < 100000) v = v * 10 + (c - '0');
    }
  }
  return p;
}

}  // namespace

pc::KeyCode AltVariant(pc::KeyCode code) {
  for (const Modified& m : kModified)
    if (code == m.plain || code == m.shift || code == m.ctrl) return m.alt;
  switch (code) {
    case pc::key::kEsc:
      return 0x0100;
    case pc::key::kTab:
    case pc::key::kShiftTab:
      return 0xA500;
    case pc::key::kEnter:
      return 0x1C00;
    case pc::key::kBackspace:
      return 0x0E00;
    default:
      return code;
  }
}

struct KeyDecoder::Step {
  bool more = false;       // the bytes end inside a sequence
  std::size_t length = 0;  // bytes taken
  bool hasEvent = false;
  InputEvent event;

  static Step More() { return Step{true, 0, false, {}}; }
  static Step Skip(std::size_t n) { return Step{false, n, false, {}}; }
  static Step Key(std::size_t n, pc::KeyCode k) { return Step{false, n, true, InputEvent::Key(k)}; }
  static Step Event(std::size_t n, const InputEvent& e) { return Step{false, n, true, e}; }
};

KeyDecoder::Step KeyDecoder::ParseCsi(std::string_view s, std::size_t at, bool atEnd) {
  // s[at] is ESC, s[at + 1] is '['.
  std::size_t i = at + 2;
  if (i < s.size() && s[i] == '[') {
    // The Linux console's F1–F5: ESC [ [ A … ESC [ [ E.
    if (i + 1 >= s.size()) return atEnd ? Step::Key(1, pc::key::kEsc) : Step::More();
    char c = s[i + 1];
    if (c >= 'A' && c <= 'E') return Step::Key(4, kModified[kF1Key + (c - 'A')].plain);
    return Step::Skip(4);
  }
  std::size_t paramStart = i;
  while (i < s.size() && static_cast<uint8_t>(s[i]) >= 0x20 && static_cast<uint8_t>(s[i]) <= 0x3F)
    ++i;
  if (i >= s.size()) {
    if (i - at > kMaxSequence) return Step::Skip(i - at);
    return atEnd ? Step::Key(1, pc::key::kEsc) : Step::More();
  }
  char final = s[i];
  std::size_t length = i + 1 - at;
  if (static_cast<uint8_t>(final) < 0x40 || static_cast<uint8_t>(final) > 0x7E)
    return Step::Skip(length - 1);  // broken off by a control byte: drop what came before it
  Params p = ParseParams(s.substr(paramStart, i - paramStart));

  if (p.prefix == '<' && (final == 'M' || final == 'm')) {
    // SGR mouse report (mode 1006): ESC [ < b ; x ; y M (press, motion) or m (release).
    int b = p.Get(0, 0);
    int col = p.Get(1, 1) - 1;
    int row = p.Get(2, 1) - 1;
    if (p.count < 3 || (b & 64) != 0) return Step::Skip(length);  // short, or the wheel
    uint8_t button = 0;
    if ((b & 3) == 0) button = pc::kLeftButton;
    if ((b & 3) == 2) button = pc::kRightButton;
    if ((b & 32) != 0 || (b & 3) == 3)
      return Step::Event(length, InputEvent::Mouse(pc::MouseEvent::Kind::kMove, 0, row, col));
    if (button == 0) return Step::Skip(length);  // the middle button plays no part
    auto kind = final == 'M' ? pc::MouseEvent::Kind::kPress : pc::MouseEvent::Kind::kRelease;
    return Step::Event(length, InputEvent::Mouse(kind, button, row, col));
  }
  if (final == 'M' && p.count == 0 && p.prefix == 0) {
    // X10 mouse report (mode 1000 without 1006): ESC [ M b x y, each byte + 32.
    if (s.size() < at + 6) return atEnd ? Step::Skip(length) : Step::More();
    int b = static_cast<uint8_t>(s[at + 3]) - 32;
    int col = static_cast<uint8_t>(s[at + 4]) - 33;
    int row = static_cast<uint8_t>(s[at + 5]) - 33;
    if ((b & 64) != 0) return Step::Skip(6);
    if ((b & 32) != 0)
      return Step::Event(6, InputEvent::Mouse(pc::MouseEvent::Kind::kMove, 0, row, col));
    if ((b & 3) == 3) {
      uint8_t released = x10Button_ != 0 ? x10Button_ : uint8_t{pc::kLeftButton};
      x10Button_ = 0;
      return Step::Event(6, InputEvent::Mouse(pc::MouseEvent::Kind::kRelease, released, row, col));
    }
    if ((b & 3) == 1) return Step::Skip(6);
    x10Button_ = (b & 3) == 0 ? pc::kLeftButton : pc::kRightButton;
    return Step::Event(6, InputEvent::Mouse(pc::MouseEvent::Kind::kPress, x10Button_, row, col));
  }
  if (p.prefix != 0) return Step::Skip(length);

  if (auto named = LetterKey(final)) {
    // xterm and tmux: ESC [ A, ESC [ 1 ; 5 D (Ctrl-Left), ESC [ 1 ; 3 P (Alt-F1).
    return Step::Key(length, WithModifier(*named, p.Get(1, 1)));
  }
  switch (final) {
    case 'Z':
      return Step::Key(length, pc::key::kShiftTab);  // Shift-Tab, every xterm-alike
    case '~':                                        // ESC [ 6 ; 5 ~ = Ctrl-PgDn
      if (auto named = TildeKey(p.Get(0, 0)))
        return Step::Key(length, WithModifier(*named, p.Get(1, 1)));
      return Step::Skip(length);
    case '^':  // rxvt: ESC [ 6 ^ = Ctrl-PgDn
    case '@':  // rxvt: Ctrl+Shift
      if (auto named = TildeKey(p.Get(0, 0))) return Step::Key(length, kModified[*named].ctrl);
      return Step::Skip(length);
    case '$':  // rxvt: ESC [ 2 $ = Shift-Ins
      if (auto named = TildeKey(p.Get(0, 0))) return Step::Key(length, kModified[*named].shift);
      return Step::Skip(length);
    default:
      return Step::Skip(length);  // focus reports, answers to queries, unknown keys
  }
}

KeyDecoder::Step KeyDecoder::ParseSs3(std::string_view s, std::size_t at, bool atEnd) {
  // s[at] is ESC, s[at + 1] is 'O'. xterm's application cursor and keypad modes, F1–F4 of
  // xterm and tmux (ESC O P); old xterms put a modifier digit in between (ESC O 5 P).
  std::size_t i = at + 2;
  std::size_t paramStart = i;
  while (i < s.size() && ((s[i] >= '0' && s[i] <= '9') || s[i] == ';')) ++i;
  if (i >= s.size()) {
    if (!atEnd) return Step::More();
    // Alt+Shift+O typed on its own.
    return i == at + 2 ? Step::Key(2, pc::AltKeyOf('O')) : Step::Key(1, pc::key::kEsc);
  }
  char final = s[i];
  std::size_t length = i + 1 - at;
  Params p = ParseParams(s.substr(paramStart, i - paramStart));
  int modifier = p.count >= 2 ? p.Get(1, 1) : p.Get(0, 1);
  if (auto named = LetterKey(final)) return Step::Key(length, WithModifier(*named, modifier));
  if (final == 'M') return Step::Key(length, pc::key::kEnter);  // key pad Enter
  // The key pad in application mode: ESC O j … ESC O y.
  static constexpr std::string_view kPad = "*+,-./0123456789";
  if (final >= 'j' && final <= 'y') return Step::Key(length, pc::KeyOfChar(kPad[final - 'j']));
  if (final == 'X') return Step::Key(length, pc::KeyOfChar('='));
  return Step::Skip(length);
}

KeyDecoder::Step KeyDecoder::ParseEscape(std::string_view s, std::size_t at, bool atEnd) {
  if (at + 1 >= s.size()) return atEnd ? Step::Key(1, pc::key::kEsc) : Step::More();
  auto next = static_cast<uint8_t>(s[at + 1]);
  if (next == '[') return ParseCsi(s, at, atEnd);
  if (next == 'O') return ParseSs3(s, at, atEnd);
  if (next == kEscByte) {
    // ESC ESC [ … and ESC ESC O …: Alt with a cursor or function key (rxvt, and xterm with
    // metaSendsEscape). Any other ESC ESC is Esc twice.
    if (at + 2 >= s.size()) return atEnd ? Step::Key(1, pc::key::kEsc) : Step::More();
    char third = s[at + 2];
    if (third != '[' && third != 'O') return Step::Key(1, pc::key::kEsc);
    Step inner = ParseEscape(s, at + 1, atEnd);
    if (inner.more) return inner;
    if (inner.length <= 1) return Step::Key(1, pc::key::kEsc);
    inner.length += 1;
    if (inner.hasEvent && inner.event.kind == InputEvent::Kind::kKey)
      inner.event.key = AltVariant(inner.event.key);
    return inner;
  }
  // ESC + key: Alt with that key (xterm's metaSendsEscape, tmux, the Linux console).
  if (auto alt = AltByteKey(next)) return Step::Key(2, *alt);
  return Step::Key(1, pc::key::kEsc);  // no Alt code for it: Esc, then the key itself
}

KeyDecoder::Step KeyDecoder::ParseText(std::string_view s, std::size_t at, bool atEnd) {
  auto lead = static_cast<uint8_t>(s[at]);
  int extra = (lead & 0xE0) == 0xC0   ? 1
              : (lead & 0xF0) == 0xE0 ? 2
              : (lead & 0xF8) == 0xF0 ? 3
                                      : -1;
  if (extra < 0) return Step::Skip(1);
  char32_t cp = lead & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    if (at + k >= s.size()) return atEnd ? Step::Skip(1) : Step::More();
    auto b = static_cast<uint8_t>(s[at + k]);
    if ((b & 0xC0) != 0x80) return Step::Skip(1);
    cp = cp << 6 | (b & 0x3F);
  }
  std::size_t length = static_cast<std::size_t>(extra) + 1;
  uint8_t code = codepage::UnicodeToCp437(cp, 0);
  if (code < 0x80) return Step::Skip(length);  // not a character of the PC's set
  return Step::Key(length, static_cast<pc::KeyCode>(pc::ScanCodeOf(code) << 8 | code));
}

KeyDecoder::Step KeyDecoder::Parse(std::string_view s, std::size_t at, bool atEnd) {
  auto b = static_cast<uint8_t>(s[at]);
  if (b == kEscByte) return ParseEscape(s, at, atEnd);
  if (b >= 0x80) return ParseText(s, at, atEnd);
  if (auto k = ByteKey(b)) return Step::Key(1, *k);
  return Step::Skip(1);
}

std::vector<InputEvent> KeyDecoder::Run(bool atEnd) {
  std::vector<InputEvent> out;
  std::size_t at = 0;
  while (at < held_.size()) {
    Step step = Parse(held_, at, atEnd);
    if (step.more) break;
    if (step.hasEvent) out.push_back(step.event);
    at += step.length;
  }
  held_.erase(0, at);
  return out;
}

std::vector<InputEvent> KeyDecoder::Feed(std::string_view bytes) {
  held_.append(bytes);
  return Run(false);
}

std::vector<InputEvent> KeyDecoder::Timeout() {
  return Run(true);
}

}  // namespace vk::host
