#include "shell/backdrop.h"

#include <string>

#include "codepage/cp437.h"
#include "screen/pointer_glyph.h"
#include "util/date_text.h"
#include "util/text.h"

namespace vk::shell {

namespace {

constexpr uint8_t kPlainAttr = 0x07;
constexpr std::size_t kMaxExitText = 255;

// Installs the pointer with the font's pointer character and shows it.
void ShowMousePointer(tk::Screen& screen, const screen::ScreenFont& font) {
  if (!screen.MousePresent()) return;
  screen::InstallTextPointer(screen, font.pointerChar());
  screen.ShowMouse();
}

}  // namespace

void ChooseBackdropStyle(tk::Screen& screen, uint8_t& fillChar, uint8_t& fillAttr) {
  if (screen.IsColor()) {
    fillChar = kBackdropFillColor;
    fillAttr =
        util::WeekdayName(screen.pc()) == "Sonntag"_cp ? kBackdropSundayAttr : kBackdropWeekdayAttr;
  } else {
    fillChar = kBackdropFillMono;
    fillAttr = kBackdropMonoAttr;
  }
}

void SetBrightBackgrounds(tk::Screen& screen, bool on) {
  screen.SetBlink(!on);
}

void BackdropInit(tk::Screen& screen, int left, int top, int right, int bottom,
                  Backdrop& backdrop) {
  ChooseBackdropStyle(screen, backdrop.fillChar, backdrop.fillAttr);
  backdrop.savedTextAttr = screen.TextAttr();
  screen.SetTextAttr(kPlainAttr);
  backdrop.savedMode = static_cast<uint16_t>(screen.CurrentMode());
  screen.ClearWindow();
  backdrop.left = static_cast<uint8_t>(left);
  backdrop.top = static_cast<uint8_t>(top);
  backdrop.right = static_cast<uint8_t>(right);
  backdrop.bottom = static_cast<uint8_t>(bottom);
  SetBrightBackgrounds(screen, true);
}

void BackdropDraw(tk::Screen& screen, const screen::ScreenFont& font, const Backdrop& backdrop) {
  screen.HideMouse();
  const std::string line(static_cast<std::size_t>(backdrop.right - backdrop.left + 1),
                         static_cast<char>(backdrop.fillChar));
  for (int row = backdrop.top; row <= backdrop.bottom; ++row) {
    screen.WriteAt(line, row, backdrop.left, backdrop.fillAttr);
    screen.Delay(kBackdropRowDelayMs);
  }
  ShowMousePointer(screen, font);
}

void BackdropDone(tk::Screen& screen, std::string_view text, const Backdrop& backdrop) {
  SetBrightBackgrounds(screen, false);
  screen.HideMouse();
  screen.NormalCursor();
  screen.SetTextAttr(kPlainAttr);
  screen.ResetWindow();
  for (int row = screen.Rows(); row >= 1; --row) {
    screen.WriteRepeated(' ', screen.Columns(), row, 1, kPlainAttr);
    screen.Delay(kBackdropRowDelayMs);
  }
  screen.ClearWindow();
  screen.SetMode(backdrop.savedMode);
  if (!text.empty()) {
    if (screen.IsColor()) screen.SetTextAttr(kExitTextColorAttr);
    screen.WriteStdout(util::Cut(text, kMaxExitText) + "\r\n");
  }
  screen.SetTextAttr(backdrop.savedTextAttr);
  screen.FlushKeys();
}

}  // namespace vk::shell
