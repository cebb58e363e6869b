// The date/time window: a box without close box whose two lines are written over every 50 ms.
#include <algorithm>

#include "dialogs/message_box.h"
#include "pc/keys.h"
#include "screen/colors.h"
#include "shell/info_windows.h"
#include "util/date_text.h"

namespace vk::shell {

namespace {

constexpr uint8_t kGrey = 0x70;
constexpr int kTimeRow = 11;
constexpr int kDateRow = 12;
constexpr int kValueColumn = 35;
constexpr int kTickMs = 50;
// "Datum :" and its blanks reserve the columns 35..56 for the date: "Donnerstag, 31.12.2026".
constexpr std::size_t kDateWidth = 22;

// A button held down, or a click that came and went between two looks; the mouse's pending
// events are dropped either way.
bool MouseClicked(tk::Screen& screen) {
  bool clicked = screen.MouseButtonDown();
  pc::Mouse& mouse = screen.pc().mouse();
  while (mouse.HasEvent()) clicked |= mouse.PopEvent().kind == pc::MouseEvent::Kind::kPress;
  return clicked;
}

}  // namespace

void ShowDateTime(screen::WindowKit& kit) {
  tk::Screen& screen = kit.screen();
  pc::Pc& pc = screen.pc();
  tk::ColorSet colors;
  screen::CopyDefaultColors(colors);
  const uint8_t attr = colors.Attr(tk::ColorSet::kPrompt, screen);

  dialogs::MessageBox box(kit);
  box.Init(22, 10, 0, " Uhrzeit - Datum ", 0);
  box.HideCloseBox();
  box.SetTextColor(kGrey, kGrey);
  box.AddLine(" ");
  box.AddLine("Zeit  : ");
  box.AddLine("Datum :                       ");
  box.Show();
  for (bool done = false; !done;) {
    screen.HideMouse();
    screen.WriteAt(util::TimeText(pc, true) + " Uhr", kTimeRow, kValueColumn, attr);
    // The date fills the width its line reserves, so that a shorter weekday leaves nothing of a
    // longer one behind.
    std::string date = util::WeekdayName(pc) + ", " + util::DateText(pc);
    date.resize(std::max(date.size(), kDateWidth), ' ');
    screen.WriteAt(date, kDateRow, kValueColumn, attr);
    screen.ShowMouse();
    screen.Delay(kTickMs);
    if (screen.KeyPressed()) {
      const pc::KeyCode key = screen.ReadKey();
      done = key == pc::key::kEnter || key == pc::key::kEsc;
    }
    if (MouseClicked(screen)) done = true;
  }
  box.Done();
  kit.DiscardKeys();
}

}  // namespace vk::shell
