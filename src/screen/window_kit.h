// What the program's window helpers share for the whole run: the stage delay of the opening
// effect, the scroll-bar arrow characters, the program-wide colour sets, and the few values that
// the message boxes, the timed notice and the help window keep between calls. The start-up
// creates one kit and hands it to everything that opens windows.
#pragma once

#include <cstdint>
#include <string>

#include "pc/keys.h"
#include "screen/font_loader.h"
#include "toolkit/color_set.h"
#include "toolkit/screen.h"

namespace vk::screen {

// The arrow characters at the ends of scroll bars.
struct ScrollArrows {
  uint8_t left = 0x1B;  // ←
  uint8_t right = 0x1A;
  uint8_t up = 0x18;
  uint8_t down = 0x19;
  friend bool operator==(const ScrollArrows&, const ScrollArrows&) = default;
};

// ◄ ► ▲ ▼, which the program shows in place of the toolkit's ← → ↑ ↓.
constexpr ScrollArrows kProgramArrows{0x11, 0x10, 0x1E, 0x1F};

class WindowKit {
 public:
  static constexpr int kDefaultStageDelayMs = 5;

  // The start-up state: the wait glyph of the pointer is allowed from now on, the shared values
  // are cleared, the scroll bars get the program's arrows and the program-wide colour sets the
  // defaults.
  WindowKit(tk::Screen& screen, ScreenFont& font);
  WindowKit(const WindowKit&) = delete;
  WindowKit& operator=(const WindowKit&) = delete;

  tk::Screen& screen() { return screen_; }
  ScreenFont& font() { return font_; }

  // Milliseconds the opening effect pauses after each stage. The tree scanner opens its windows
  // with 0 and sets the delay back afterwards.
  int stageDelayMs() const { return stageDelayMs_; }
  void SetStageDelay(int ms) { stageDelayMs_ = ms; }

  const ScrollArrows& scrollArrows() const { return arrows_; }

  tk::ColorSet& colors() { return colors_; }
  tk::DialogColorSet& dialogColors() { return dialogColors_; }

  // Reads and drops every key typed ahead; the last one is kept in lastDiscardedKey().
  void DiscardKeys();
  pc::KeyCode lastDiscardedKey() const { return lastDiscardedKey_; }

  // The mouse buttons the timed notice saw down when it ended.
  uint8_t noticeMouseButtons() const { return noticeMouseButtons_; }
  void SetNoticeMouseButtons(uint8_t buttons) { noticeMouseButtons_ = buttons; }

  // A text the help window keeps between its calls.
  std::string& helpText() { return helpText_; }

 private:
  tk::Screen& screen_;
  ScreenFont& font_;
  int stageDelayMs_ = kDefaultStageDelayMs;
  ScrollArrows arrows_;
  tk::ColorSet colors_;
  tk::DialogColorSet dialogColors_;
  pc::KeyCode lastDiscardedKey_ = pc::key::kNone;
  uint8_t noticeMouseButtons_ = 0;
  std::string helpText_;
};

}  // namespace vk::screen
