/*
 * Shows a notice and blocks until its time is up or, if allowed, a key or mouse button ends it.
 * The wait is a polling loop of short delays, and input is discarded on both sides of it so that
 * nothing typed leaks in or out. The window lives only within the call; if it cannot be opened,
 * the wait still takes place.
 */
#include "dialogs/timed_notice.h"

#include "dialogs/notice_lines.h"
#include "screen/colors.h"
#include "screen/window_helpers.h"

namespace vk::dialogs {

namespace {

// Waits until the mouse buttons are up and drops what the mouse reported meanwhile, so that the
// click that ended the notice is not seen by whatever comes next.
void SwallowClick(tk::Screen& screen) {
  while (screen.MouseButtonDown()) screen.Delay(kNoticeStepMs);
  screen.FlushMouseEvents();
}

}  // namespace

void TimedNotice(screen::WindowKit& kit, std::string_view line1, std::string_view line2,
                 std::string_view line3, std::string_view line4, uint16_t durationMs,
                 bool interruptible, uint8_t scheme) {
  tk::Screen& screen = kit.screen();
  kit.font().UseFontPointerGlyph();

  const NoticeLines notice(line1, line2, line3, line4);
  const int n = notice.Count();
  const int w = notice.Width();
  const int left = 40 - w / 2;
  const int right = 40 + w / 2;
  const int top = screen.Rows() / 2 - n / 2 - 1;
  const int bottom = top + n + 3;
  const tk::ColorSet colors = screen::SchemeColors(scheme);
  auto window = screen::OpenPlainWindow(kit, left, top, right, bottom, "", colors);

  screen.HideCursor();
  screen.HideMouse();
  if (window != nullptr) {
    const tk::Rect in = window->interior();
    const uint8_t attr = window->Attr(tk::ColorSet::kWindowText);
    int row = in.top + 1;
    for (const std::string& line : notice.lines) {
      // The row advances only for lines written, so empty ones leave no gap.
      if (line.empty()) continue;
      screen.WriteAt(line, row++, in.left + (in.Width() - static_cast<int>(line.size())) / 2, attr);
    }
  }

  // Keys typed before the notice appeared must not end it at once.
  kit.DiscardKeys();
  int32_t elapsedMs = 0;
  screen.ShowMouse();
  for (;;) {
    screen.Delay(kNoticeStepMs);
    elapsedMs += kNoticeStepMs;
    if (interruptible) {
      // Sampled once, because SwallowClick returns only after release and a second reading would
      // miss the click.
      const bool button = screen.MouseButtonDown();
      kit.SetNoticeMouseButtons(screen.pc().mouse().buttons());
      if (button) SwallowClick(screen);
      if (button || screen.KeyPressed()) break;
    }
    // Time is counted in whole steps, so even a duration of 0 waits one step.
    if (elapsedMs >= durationMs) break;
  }

  // Drops the key that ended the notice, so the caller does not read it as input.
  kit.DiscardKeys();
  if (window != nullptr) window->Erase();
  window.reset();
  screen.NormalCursor();
  kit.font().RestorePointerGlyph();
}

}  // namespace vk::dialogs
