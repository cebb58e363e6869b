/*
 * Feeds the byte sequences of several terminals to a KeyDecoder and compares the resulting key and
 * mouse events. Feed returns the events that are complete and holds back a beginning that could
 * still grow; Timeout says no more bytes are coming and resolves what is held. The table tests go
 * through CheckAll, which decodes a case in one piece and then lets the timeout pass. The later
 * tests drive a decoder directly, to split sequences and to place the timeout themselves.
 */
#include "host/terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vk::host {
namespace {

namespace key = pc::key;
using Kind = pc::MouseEvent::Kind;

InputEvent K(pc::KeyCode code) {
  return InputEvent::Key(code);
}
InputEvent M(Kind kind, uint8_t button, int row, int col) {
  return InputEvent::Mouse(kind, button, row, col);
}

// Turns events into text, so that a failed comparison prints readable lists such as "key 1E61 "
// instead of raw structures.
std::string Describe(const std::vector<InputEvent>& events) {
  std::string out;
  char buffer[64];
  for (const InputEvent& e : events) {
    // The kind decides which part of the event has a meaning, the key code or the mouse data.
    if (e.kind == InputEvent::Kind::kKey) {
      std::snprintf(buffer, sizeof buffer, "key %04X ", e.key);
    } else {
      std::snprintf(buffer, sizeof buffer, "mouse %d/%d r%d c%d ", static_cast<int>(e.mouse.kind),
                    e.mouse.button, e.mouse.row, e.mouse.col);
    }
    out += buffer;
  }
  return out;
}

// Feeds the bytes in one piece, then lets the timeout pass.
std::vector<InputEvent> Decode(std::string_view bytes) {
  // A new decoder per call, so that nothing held back in one case can leak into the next.
  KeyDecoder decoder;
  std::vector<InputEvent> events = decoder.Feed(bytes);
  for (const InputEvent& e : decoder.Timeout()) events.push_back(e);
  return events;
}

struct Case {
  const char* what;
  // A std::string and not a char pointer, because the Ctrl-Space case consists of a NUL byte.
  std::string bytes;
  std::vector<InputEvent> expected;
};

void CheckAll(const std::vector<Case>& cases) {
  for (const Case& c : cases) EXPECT_EQ(Describe(Decode(c.bytes)), Describe(c.expected)) << c.what;
}

TEST(KeyDecoder, CursorBlock) {
  // The number after the semicolon is 1 plus the modifiers, Shift 1, Alt 2 and Ctrl 4: 2 is Shift,
  // 3 Alt, 5 Ctrl and 6 Ctrl+Shift, where Ctrl wins. The rxvt forms differ: Ctrl is a closing ^
  // instead of ~, and Alt an extra ESC in front.
  CheckAll({
      {"Up, normal cursor mode (xterm, tmux)", "\x1b[A", {K(key::kUp)}},
      {"Down, application cursor mode (xterm)", "\x1bOB", {K(key::kDown)}},
      {"Left and Right", "\x1b[D\x1b[C", {K(key::kLeft), K(key::kRight)}},
      {"Home, xterm", "\x1b[H", {K(key::kHome)}},
      {"End, xterm application mode", "\x1bOF", {K(key::kEnd)}},
      {"Home and End, tmux and the Linux console", "\x1b[1~\x1b[4~", {K(key::kHome), K(key::kEnd)}},
      {"Home and End, rxvt", "\x1b[7~\x1b[8~", {K(key::kHome), K(key::kEnd)}},
      {"Ins Del PgUp PgDn",
       "\x1b[2~\x1b[3~\x1b[5~\x1b[6~",
       {K(key::kIns), K(key::kDel), K(key::kPgUp), K(key::kPgDn)}},
      {"Ctrl-Left, Ctrl-Right (xterm, tmux)",
       "\x1b[1;5D\x1b[1;5C",
       {K(key::kCtrlLeft), K(key::kCtrlRight)}},
      {"Ctrl-Up, Ctrl-Down", "\x1b[1;5A\x1b[1;5B", {K(key::kCtrlUp), K(key::kCtrlDown)}},
      {"Ctrl-Home, Ctrl-End", "\x1b[1;5H\x1b[1;5F", {K(key::kCtrlHome), K(key::kCtrlEnd)}},
      {"Ctrl-PgUp, Ctrl-PgDn (xterm, tmux)",
       "\x1b[5;5~\x1b[6;5~",
       {K(key::kCtrlPgUp), K(key::kCtrlPgDn)}},
      {"Ctrl-PgUp, Ctrl-PgDn (rxvt)", "\x1b[5^\x1b[6^", {K(key::kCtrlPgUp), K(key::kCtrlPgDn)}},
      {"Ctrl+Shift-Left counts as Ctrl-Left", "\x1b[1;6D", {K(key::kCtrlLeft)}},
      {"Ctrl-Left, old xterm SS3 form", "\x1bO5D", {K(key::kCtrlLeft)}},
      {"Shift-Up, Shift-Left", "\x1b[1;2A\x1b[1;2D", {K(key::kShiftUp), K(key::kShiftLeft)}},
      {"Alt-Up (xterm)", "\x1b[1;3A", {K(0x9800)}},
      {"Alt-Up (rxvt: ESC before the sequence)", "\x1b\x1b[A", {K(0x9800)}},
      {"Shift-Tab", "\x1b[Z", {K(key::kShiftTab)}},
  });
}

TEST(KeyDecoder, FunctionKeys) {
  // The numbers have gaps: F5 is 15 but F6 is 17, and F10 is 21 but F11 is 23. In the Linux
  // console's form the second bracket would by the usual rule end the sequence, so it needs its
  // own treatment, or the letter after it would come out as typed text.
  CheckAll({
      {"F1-F4, xterm and tmux",
       "\x1bOP\x1bOQ\x1bOR\x1bOS",
       {K(key::kF1), K(key::kF2), K(key::kF3), K(key::kF4)}},
      {"F1-F4, rxvt",
       "\x1b[11~\x1b[12~\x1b[13~\x1b[14~",
       {K(key::kF1), K(key::kF2), K(key::kF3), K(key::kF4)}},
      {"F1-F5, the Linux console",
       "\x1b[[A\x1b[[B\x1b[[E",
       {K(key::kF1), K(key::kF2), K(key::kF5)}},
      {"F5-F10",
       "\x1b[15~\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~",
       {K(key::kF5), K(key::kF6), K(key::kF7), K(key::kF8), K(key::kF9), K(key::kF10)}},
      {"F11, F12", "\x1b[23~\x1b[24~", {K(key::kF11), K(key::kF12)}},
      {"Alt-F1 (xterm, tmux)", "\x1b[1;3P", {K(key::kAltF1)}},
      {"Alt-F1 (ESC before the sequence)", "\x1b\x1bOP", {K(key::kAltF1)}},
      {"Shift-F1, Ctrl-F1", "\x1b[1;2P\x1b[1;5P", {K(key::kShiftF1), K(key::kCtrlF1)}},
      {"Alt-F10", "\x1b[21;3~", {K(key::kAltF10)}},
      {"Ctrl-F1, old xterm SS3 form", "\x1bO5P", {K(key::kCtrlF1)}},
      {"Shift-F12", "\x1b[24;2~", {K(0x8800)}},
  });
}

TEST(KeyDecoder, ControlCharactersAndText) {
  // Backspace and Ctrl-H stay apart, as do Enter and Ctrl-J, because they arrive as different
  // bytes. In broken UTF-8 the lead byte is dropped but the x after it is kept. Key pad sequences
  // carry the character plus 0x40: 'k' is 0x6B and stands for 0x2B, the plus sign.
  CheckAll({
      {"Backspace as 127 (xterm, tmux, Linux console)", "\x7f", {K(key::kBackspace)}},
      {"Ctrl-H and Backspace as 8", "\x08", {K(key::kCtrlH)}},
      {"Enter", "\r", {K(key::kEnter)}},
      {"LF is Ctrl-J (tmux's C-j)", "\n", {K(key::kCtrlJ)}},
      {"Tab", "\t", {K(key::kTab)}},
      {"Ctrl-S Ctrl-Q Ctrl-Z Ctrl-C Ctrl-K reach the program as keys",
       "\x13\x11\x1a\x03\x0b",
       {K(key::kCtrlS), K(key::kCtrlQ), K(key::kCtrlZ), K(key::kCtrlC), K(key::kCtrlK)}},
      {"Ctrl-Space sends NUL", std::string(1, '\0'), {K(0x0300)}},
      {"letters and digits with their scan codes",
       "aZ5 ",
       {K(0x1E61), K(0x2C5A), K(0x0635), K(key::kSpace)}},
      {"German letters in UTF-8", "äÖüß", {K(0x0084), K(0x0099), K(0x0081), K(0x00E1)}},
      {"a character outside code page 437 is dropped", "€x", {K(0x2D78)}},
      {"broken UTF-8 is dropped", "\xc3x\xff", {K(0x2D78)}},
      {"key pad in application mode", "\x1bOM\x1bOk\x1bOp", {K(key::kEnter), K(0x0D2B), K(0x0B30)}},
  });
}

TEST(KeyDecoder, EscAndAlt) {
  // An unfinished sequence is given back as the keys it was made of, while a complete but unknown
  // one vanishes. A control byte inside a sequence drops what came before it and still counts
  // itself. The literal with the digits is split because "\x1b1" would be read as one hex number.
  CheckAll({
      {"a lone ESC is Esc once the wait is over", "\x1b", {K(key::kEsc)}},
      {"ESC + letter is Alt+letter", "\x1bh", {K(key::kAltH)}},
      {"upper case too", "\x1bH", {K(key::kAltH)}},
      {"ESC + digit",
       "\x1b"
       "1\x1b"
       "0",
       {K(key::kAlt1), K(key::kAlt0)}},
      {"Alt-Backspace, Alt-Enter", "\x1b\x7f\x1b\r", {K(0x0E00), K(0x1C00)}},
      {"ESC ESC is Esc twice", "\x1b\x1b", {K(key::kEsc), K(key::kEsc)}},
      {"ESC before a key without an Alt code", "\x1b\x0b", {K(key::kEsc), K(key::kCtrlK)}},
      {"ESC + O alone is Alt-O", "\x1bO", {K(key::kAltO)}},
      {"an unfinished CSI falls apart into its keys",
       "\x1b[1",
       {K(key::kEsc), K(0x1A5B), K(0x0231)}},
      {"unknown sequences and focus reports are ignored", "\x1b[I\x1b[99~\x1b[?1;2c", {}},
      {"a sequence broken off by a control byte", "\x1b[1;\r", {K(key::kEnter)}},
  });
}

TEST(KeyDecoder, MouseReports) {
  // SGR reports give button, column and row, counted from 1: 10;5 is row 4, column 9. Added to the
  // button are 16 for Ctrl, 32 for motion and 64 for the wheel, so 35 is motion with no button, 32
  // + 3. X10 reports are three bytes, each 32 too high: '*' is 42, column 10, so 9. Their release,
  // '#', does not name the button, so the decoder must remember which one was pressed.
  CheckAll({
      {"SGR left press and release at column 10, row 5",
       "\x1b[<0;10;5M\x1b[<0;10;5m",
       {M(Kind::kPress, pc::kLeftButton, 4, 9), M(Kind::kRelease, pc::kLeftButton, 4, 9)}},
      {"SGR right button",
       "\x1b[<2;80;25M\x1b[<2;80;25m",
       {M(Kind::kPress, pc::kRightButton, 24, 79), M(Kind::kRelease, pc::kRightButton, 24, 79)}},
      {"SGR motion with a button held and without",
       "\x1b[<32;3;4M\x1b[<35;5;6M",
       {M(Kind::kMove, 0, 3, 2), M(Kind::kMove, 0, 5, 4)}},
      {"SGR press with Ctrl held still counts",
       "\x1b[<16;1;1M",
       {M(Kind::kPress, pc::kLeftButton, 0, 0)}},
      {"SGR wheel and middle button are ignored", "\x1b[<64;1;1M\x1b[<1;1;1M\x1b[<1;1;1m", {}},
      {"X10 press and release",
       "\x1b[M *(\x1b[M#*(",
       {M(Kind::kPress, pc::kLeftButton, 7, 9), M(Kind::kRelease, pc::kLeftButton, 7, 9)}},
      {"X10 right press, release",
       "\x1b[M\"!!\x1b[M#!!",
       {M(Kind::kPress, pc::kRightButton, 0, 0), M(Kind::kRelease, pc::kRightButton, 0, 0)}},
  });
}

TEST(KeyDecoder, SequencesSplitAcrossReadsWaitForTheirRest) {
  KeyDecoder decoder;
  EXPECT_TRUE(decoder.Feed("\x1b").empty());
  // A lone ESC may be the key itself or the start of something longer, which is why the caller has
  // to know that a timeout is due.
  EXPECT_TRUE(decoder.Pending());
  EXPECT_TRUE(decoder.Feed("[1;").empty());
  // The x behind the finished sequence must come out in the same call as a key of its own.
  EXPECT_EQ(Describe(decoder.Feed("5Dx")), Describe({K(key::kCtrlLeft), K(0x2D78)}));
  EXPECT_FALSE(decoder.Pending());

  // A UTF-8 character can be cut in two as well; the lead byte waits for its second half.
  EXPECT_TRUE(decoder.Feed("\xc3").empty());
  EXPECT_EQ(Describe(decoder.Feed("\xa4")), Describe({K(0x0084)}));

  EXPECT_TRUE(decoder.Feed("\x1b[<0;12").empty());
  // The first piece broke off inside the report. Only with the closing M is 12;3 certain, column
  // 11 and row 2 from 0.
  EXPECT_EQ(Describe(decoder.Feed(";3M")), Describe({M(Kind::kPress, pc::kLeftButton, 2, 11)}));
}

TEST(KeyDecoder, TheTimeoutSeparatesEscFromAltKey) {
  KeyDecoder decoder;
  EXPECT_TRUE(decoder.Feed("\x1b").empty());
  EXPECT_EQ(Describe(decoder.Timeout()), Describe({K(key::kEsc)}));
  EXPECT_FALSE(decoder.Pending());
  // After the timeout the next letter is a letter of its own.
  EXPECT_EQ(Describe(decoder.Feed("h")), Describe({K(0x2368)}));
  // Without a timeout in between, it is Alt-H.
  EXPECT_TRUE(decoder.Feed("\x1b").empty());
  EXPECT_EQ(Describe(decoder.Feed("h")), Describe({K(key::kAltH)}));
  // Alt-H has used up the ESC, so the timeout must not bring a late Esc.
  EXPECT_TRUE(decoder.Timeout().empty());
}

TEST(KeyDecoder, AnEndlessSequenceIsNotHeldForever) {
  KeyDecoder decoder;
  // Digits never end a sequence. Past some length the decoder gives up and discards all of it,
  // unlike the timeout, which would turn the bytes into keys.
  EXPECT_TRUE(decoder.Feed("\x1b[" + std::string(100, '1')).empty());
  EXPECT_FALSE(decoder.Pending());
  EXPECT_EQ(Describe(decoder.Feed("x")), Describe({K(0x2D78)}));
}

TEST(KeyDecoder, AltVariants) {
  EXPECT_EQ(AltVariant(key::kF1), key::kAltF1);
  // Alt takes the place of Ctrl: the result is the code for Alt with the arrow.
  EXPECT_EQ(AltVariant(key::kCtrlLeft), 0x9B00);
  EXPECT_EQ(AltVariant(key::kEsc), 0x0100);
  // A character key such as 'a' comes back unchanged.
  EXPECT_EQ(AltVariant(0x1E61), 0x1E61);
}

}  // namespace
}  // namespace vk::host
