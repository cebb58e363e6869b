#include "viewer/viewer_hooks.h"

#include "dialogs/error_box.h"
#include "screen/colors.h"
#include "screen/window_helpers.h"
#include "toolkit/edit_line.h"
#include "toolkit/screen.h"
#include "viewer/browser.h"

namespace vk::viewer {

namespace {

constexpr int kPromptTop = 10;
constexpr int kPromptBottom = 14;
constexpr int kPromptRow = 12;

tk::ColorSet PromptColors() {
  tk::ColorSet colors;
  screen::CopyDefaultColors(colors);
  colors[tk::ColorSet::kWindowText].color = 0x70;
  colors[tk::ColorSet::kFrame].color = 0x7F;
  colors[tk::ColorSet::kTitle].color = 0x70;
  return colors;
}

}  // namespace

void ViewerErrorHook(screen::WindowKit& kit, std::string_view message) {
  dialogs::ErrorBox(kit, message, "", "", "", screen::kSchemeError);
}

bool ViewerPromptHook(screen::WindowKit& kit, SearchDialogOptions& options,
                      std::string& optionLetters, int code, std::string_view prompt,
                      int fieldLength, std::string& answer) {
  switch (code) {
    case prompt_code::kSearchString:
      RunSearchDialog(kit, options, answer, optionLetters);
      return true;
    case prompt_code::kOptions:
      return true;
    case prompt_code::kBlockFile:
    case prompt_code::kViewFile:
      return false;
    default:
      return AskInWindow(kit, prompt, fieldLength, answer);
  }
}

bool AskInWindow(screen::WindowKit& kit, std::string_view prompt, int fieldLength,
                 std::string& answer) {
  tk::Screen& screen = kit.screen();
  const int w = fieldLength + static_cast<int>(prompt.size()) + 6;
  const int x = 40 - w / 2;
  const tk::ColorSet colors = PromptColors();
  auto window = screen::OpenPlainWindow(kit, x, kPromptTop, x + w, kPromptBottom, "", colors);
  if (window == nullptr) return false;
  tk::LinePrompt line;
  line.row = kPromptRow;
  line.col = x + 3;
  line.prompt = std::string(prompt);
  line.width = fieldLength;
  line.maxLength = fieldLength;
  line.promptAttr = window->Attr(tk::ColorSet::kWindowText);
  line.fieldAttr = window->Attr(tk::ColorSet::kSelectedEntryField);
  line.preselectedAttr = window->Attr(tk::ColorSet::kMarkedBlock);
  const bool accepted = tk::EditLine(screen, line, answer);
  screen.HideMouse();
  window->Erase();
  screen.ShowMouse();
  return accepted;
}

}  // namespace vk::viewer
