#include "dialogs/error_box.h"

#include <algorithm>

#include "dialogs/notice_lines.h"
#include "screen/colors.h"
#include "screen/window_helpers.h"

namespace vk::dialogs {

namespace {

constexpr int kOkWidth = 8;
// The narrowest box the Ok button and its shadow fit in.
constexpr int kMinWidth = 8;
constexpr tk::Command kErrorBoxNo = 202;

bool EndsTheBox(tk::Command command) {
  switch (command) {
    case kErrorBoxOk:
    case kErrorBoxNo:
    case tk::cmd::kCancel:
    case tk::cmd::kError:
    case tk::cmd::kDone:
      return true;
    default:
      return false;
  }
}

}  // namespace

void ErrorBox(screen::WindowKit& kit, std::string_view line1, std::string_view line2,
              std::string_view line3, std::string_view line4, uint8_t scheme) {
  tk::Screen& screen = kit.screen();
  const tk::ColorSet colors = screen::SchemeColors(scheme);
  tk::DialogColorSet dialogColors = screen::SchemeDialogColors(scheme);
  if (scheme != screen::kSchemeGrey) {
    dialogColors[tk::DialogColorSet::kButtonShadow].color =
        screen::BackgroundOf(colors[tk::ColorSet::kWindowText].color);
  }

  const NoticeLines notice(line1, line2, line3, line4);
  const int n = notice.Count();
  // Lines of fewer than four characters would leave the button partly outside the box, and a
  // dialog whose button does not fit cannot run: such boxes are made as wide as the button.
  const int w = std::max(notice.Width(), kMinWidth);
  const int rows = screen.Rows();
  auto dialog = screen::OpenDialogWindow(kit, 40 - w / 2, rows / 2 - 3, 40 + w / 2, rows / 2 + n,
                                         "", colors, dialogColors);
  // A dialog that could not be created is not used at all.
  if (dialog == nullptr) return;

  for (int k = 1; k <= 4; ++k) {
    const std::string& line = notice.lines[static_cast<std::size_t>(k - 1)];
    if (!line.empty()) dialog->AddCenteredText(k + 1, line);
  }
  dialog->AddPushButton(n + 3, w / 2 - 3, kOkWidth, "&Ok", kErrorBoxOk, true);
  tk::CommandMap& map = dialog->commandMap();
  screen::SetMouseColors(screen, map, colors);
  map.SetKey(pc::key::kEsc, tk::cmd::kCancel);

  for (;;) {
    kit.DiscardKeys();
    const tk::Rect before = dialog->window().interior();
    const tk::Command command = dialog->Run();
    // A click that dragged the box only moved it.
    const bool moved = dialog->window().interior() != before;
    if (!moved && (command == tk::cmd::kClick || command == tk::cmd::kClickHeld) &&
        dialog->ClickedRegion() == screen::kRegionDialogClose) {
      screen.FlushMouseEvents();
      break;
    }
    if (EndsTheBox(command)) break;
  }

  dialog->Erase();
  kit.DiscardKeys();
  map.ResetLastCommand();
}

}  // namespace vk::dialogs
