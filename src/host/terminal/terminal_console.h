// The console of an interactive run: the DOS screen in a real terminal. Raw keyboard (no flow
// control, no signals from keys, Alt as an escape prefix in xterm too), the alternate screen,
// mouse reports with motion, keys through the key decoder, frames that send only changed cells
// at most about 60 times a second, and a terminal given back as it was found — also after a
// signal or a fatal error — with the final DOS screen left in the shell.
#pragma once

#include <termios.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "host/terminal/frame_renderer.h"
#include "host/terminal/glyph_matcher.h"
#include "host/terminal/key_decoder.h"
#include "host/terminal/terminal_style.h"
#include "host/terminal/terminfo.h"
#include "pc/host.h"

namespace vk::host {

// The adapter a terminal stands for: at least 28 rows a VGA (the program's 14-line font gives
// 28 rows), fewer an EGA (the font loads, 25 rows stay), no colours a monochrome adapter.
pc::Adapter ChooseAdapter(std::optional<pc::Adapter> forced, int termRows, int colors);

// The colours to draw with: the exact VGA palette when COLORTERM announces true colour, the
// nearest fixed entries on a 256-colour terminal, else the terminal's basic colours. `xterm`:
// the terminal is a real xterm (it sets XTERM_VERSION, and TERM names an xterm), which has 256
// colours even where its description, plain "xterm" as xterm itself sets it, names eight.
ColorDepth ChooseDepth(int colors, const char* colorterm, bool xterm = false);

// The picture characters the terminal shows for glyphs a loaded font changes: none without a
// UTF-8 locale (the code page's characters stay); on the Linux console (TERM=linux, whose font
// is a code page font) the code page's own blocks only; inside an xterm (`xterm`: XTERM_VERSION
// is set, also in a tmux started there) no sextants, as xterm draws block elements and Braille
// patterns itself where its font has none, but shows sextants as empty boxes; and of these the
// families whose every character `width` (wcwidth under the locale) finds one column wide.
GlyphFamilies ChooseGlyphFamilies(bool utf8, std::string_view term, bool xterm,
                                  int (*width)(char32_t));

class TerminalConsole : public pc::Host {
 public:
  // Takes over the terminal on standard input and output; nullptr when they are not both
  // terminals or the terminal cannot be driven.
  static std::unique_ptr<TerminalConsole> Open(std::optional<pc::Adapter> adapter);
  ~TerminalConsole() override;
  TerminalConsole(const TerminalConsole&) = delete;
  TerminalConsole& operator=(const TerminalConsole&) = delete;

  pc::Adapter adapter() const override { return adapter_; }
  bool mousePresent() const override { return mouse_; }
  void Present(const pc::Video& video, const pc::Mouse& mouse, bool force) override;
  void PumpInput(pc::Keyboard& keyboard, pc::Mouse& mouse, int waitMs) override;
  uint64_t TickMs() override;
  void SleepMs(int ms) override;
  pc::DateTime Now() override;
  void Tone(int hz) override;
  void Finish(const pc::Video& video) override;
  [[noreturn]] void Exit(int code) override;
  // Runs at the end of Finish, once the terminal is given back and the final screen stands.
  void SetAfterFinish(std::function<void()> step) { afterFinish_ = std::move(step); }

 private:
  TerminalConsole(Terminfo terminfo, ColorDepth depth, const GlyphFamilies& families);
  bool Enter(std::optional<pc::Adapter> adapter);
  void Restore();
  void Write(std::string_view bytes);
  void ReadSize();
  // Handles a pending window-size change; true when there was one.
  bool TakeResize();
  void Render();
  // Reads what the terminal sent within `timeoutMs` (negative: until something comes) and
  // hands the decoded events to the PC. True when an event was delivered.
  bool ReadInput(pc::Keyboard& keyboard, pc::Mouse& mouse, int timeoutMs);
  [[noreturn]] void HangUp();

  Terminfo terminfo_;
  ColorDepth depth_;
  GlyphFamilies families_;
  FrameRenderer renderer_;
  KeyDecoder decoder_;
  termios saved_{};
  int in_ = 0;
  int out_ = 1;
  int wake_[2] = {-1, -1};
  bool active_ = false;
  pc::Adapter adapter_ = pc::Adapter::kVga;
  bool mouse_ = false;
  // A terminal does not say whether a mouse is attached: the pointer appears once it is used.
  bool mouseUsed_ = false;
  int termRows_ = 25;
  int termCols_ = 80;
  std::string restoreBytes_;

  std::chrono::steady_clock::time_point start_;
  std::function<void()> afterFinish_;
  uint64_t lastFrameMs_ = 0;
  uint64_t lastBellMs_ = 0;
  bool bellRang_ = false;
  uint64_t heldSinceMs_ = 0;  // when the decoder began to hold back an unfinished sequence

  const pc::Video* video_ = nullptr;
  const pc::Mouse* pointer_ = nullptr;
  bool framePending_ = false;
  bool rendered_ = false;
  uint64_t shownVideo_ = 0;
  uint64_t shownMouse_ = 0;
};

}  // namespace vk::host
