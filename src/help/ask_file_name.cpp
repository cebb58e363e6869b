// The file-name prompt: a dialog with an optional message line, one text field and the buttons
// Ok and Abbruch, which refuses invalid names and directories that do not exist.
#include <algorithm>
#include <string>

#include "codepage/cp437.h"
#include "help/prompts.h"
#include "screen/colors.h"
#include "screen/window_helpers.h"
#include "util/dos_files.h"
#include "util/file_names.h"
#include "util/path_split.h"
#include "util/text.h"

namespace vk::help {

namespace {

constexpr int kWidestField = 36;
constexpr int kTop = 9;
constexpr std::size_t kTitleMax = 80;
constexpr std::size_t kLineMax = 60;

// Refuses a name with a warning; true when it may be used.
bool Acceptable(screen::WindowKit& kit, const std::string& answer) {
  const util::PathSplit split = util::SplitPath(answer);
  if (!util::ValidFileName(split.name + split.extension)) {
    RejectNotice(kit, "Dateiname ist inkorrekt!", "");
    return false;
  }
  if (!util::DirectoryUsable(kit.screen().pc().dos(), split.directory)) {
    RejectNotice(kit, "Pfad existiert nicht,", "oder enthält ungültige Zeichen!"_cp);
    return false;
  }
  return true;
}

}  // namespace

bool AskFileName(screen::WindowKit& kit, std::string_view title, std::string_view messageLine,
                 std::string_view prompt, std::string& answer, uint8_t maxLength) {
  tk::Screen& screen = kit.screen();
  const std::string message = util::Cut(messageLine, kLineMax);
  std::string label = util::Cut(prompt, kLineMax);
  if (label.find('&') == std::string::npos) label = "&" + label;
  answer = util::Cut(answer, maxLength);

  const int field = std::min<int>(maxLength, kWidestField);
  const int labelLength = static_cast<int>(label.size());
  const int width = std::max(field + labelLength + 4, static_cast<int>(message.size()) + 4);
  const int half = width / 2;
  const int left = 40 - half;
  const int right = 40 + half;
  const int bottom = message.empty() ? 15 : 16;
  const tk::ColorSet colors = screen::SchemeColors(screen::kSchemeGrey);
  const tk::DialogColorSet dialogColors = screen::SchemeDialogColors(screen::kSchemeGrey);
  auto dialog = screen::OpenDialogWindow(kit, left, kTop, right, bottom,
                                         util::Cut(title, kTitleMax), colors, dialogColors);
  if (dialog == nullptr) {
    answer.clear();
    return false;
  }

  int fieldRow = 2;
  if (!message.empty()) {
    const int interior = right - left + 1;
    const int length = static_cast<int>(message.size());
    dialog->AddText(2, length < interior ? (interior - length) / 2 + 1 : 1, message);
    fieldRow = 4;
  }
  dialog->AddTextField(fieldRow, labelLength + 3, field, maxLength, tk::Bind(answer),
                       tk::Prompt{label, fieldRow, 3});
  const int windowWidth = right - left;
  dialog->AddPushButton(fieldRow + 3, windowWidth / 2 - 10, 8, "   &Ok   ", kPromptOk, true);
  dialog->AddPushButton(fieldRow + 3, windowWidth / 2 + 3, 9, "&Abbruch", kPromptCancel);
  tk::CommandMap& map = dialog->commandMap();
  map.SetKey(pc::key::kF1, kPromptHelp);
  screen::SetMouseColors(screen, map, colors);
  screen.ShowMouse();

  bool accepted = false;
  for (bool done = false; !done;) {
    const tk::Rect before = dialog->window().interior();
    const tk::Command command = dialog->Run();
    switch (command) {
      case kPromptOk:
        done = accepted = Acceptable(kit, answer);
        break;
      case kPromptCancel:
      case tk::cmd::kCancel:
      case tk::cmd::kError:
        done = true;
        break;
      case tk::cmd::kClick:
      case tk::cmd::kClickHeld:
        // A click that dragged the dialog only moved it.
        done = dialog->window().interior() == before &&
               dialog->ClickedRegion() == screen::kRegionDialogClose;
        break;
      case kPromptHelp:
        ExplainPrompt(kit, label);
        break;
      default:
        break;
    }
  }
  if (!accepted) answer.clear();
  screen.HideMouse();
  dialog->Erase();
  screen.ShowMouse();
  return accepted;
}

}  // namespace vk::help
