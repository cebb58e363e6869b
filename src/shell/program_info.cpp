// The program information windows: the text variant and the graphic one with the logo.
#include "dialogs/message_box.h"
#include "shell/exit_text.h"
#include "shell/info_windows.h"
#include "shell/logo_font.h"
#include "shell/makers_notice.h"
#include "util/dos_files.h"

namespace vk::shell {

namespace {

constexpr uint8_t kGrey = 0x70;
constexpr uint8_t kLogoColor = 0x8F;  // bright white on bright black: blinking is off
constexpr uint8_t kKeep = 255;
constexpr int kProgramFont = 5;

void ShowHelp(InfoEnvironment& env) {
  if (env.showHelp) env.showHelp(kInfoHelpTopic);
}

void LoadLogoFont(tk::Screen& screen) {
  screen.video().LoadUserFont(0, kLogoFontHeight, 256, 0, true, kLogoFont.data());
}

void LoadNormalFont(InfoEnvironment& env) {
  env.kit.font().LoadScreenFont(kProgramFont, env.programDir + "\\VESKARO.DRV");
}

void AddLogoLine(dialogs::MessageBox& box, std::string_view text) {
  box.AddStyledLine(text, 1, kLogoColor, kKeep);
}

}  // namespace

void ShowProgramInfo(InfoEnvironment& env) {
  dialogs::MessageBox box(env.kit);
  box.Init(0, 0, 0, " Programminfo ", 0);
  box.EnableHelpKey();
  box.SetTextColor(kGrey, kGrey);
  box.AddLine(" ");
  box.AddLine("   Programm : " + std::string(kProgramName));
  box.AddLine("   Version  : " + std::string(kVersionText));
  for (const std::string& line : MakersNoticeLines()) box.AddLine(line);
  box.AddLine(" ");
  box.AddCenteredLine(NoticeLine());
  while (box.Run() == dialogs::box_cmd::kHelp) ShowHelp(env);
  box.Done();
}

void ShowGraphicInfo(InfoEnvironment& env) {
  tk::Screen& screen = env.kit.screen();
  LoadLogoFont(screen);
  dialogs::MessageBox box(env.kit);
  box.Init(0, 0, 0, "", 0);
  box.EnableHelpKey();
  box.SetTextColor(kGrey, kKeep);
  AddLogoLine(box, " ");
  for (std::string_view row : kLogoRows) AddLogoLine(box, row);
  AddLogoLine(box, " ");
  box.AddLine(" ");
  for (const std::string& line : MakersNoticeCentered()) box.AddCenteredLine(line);
  box.AddLine(" ");
  AddLogoLine(box, " ");
  AddLogoLine(box, NoticeLine());
  AddLogoLine(box, " ");
  const std::string helpFile = env.programDir + "\\VESKARO.HLP";
  while (box.Run() == dialogs::box_cmd::kHelp) {
    // Without a help file F1 does nothing. With one, the help window shows in the normal font.
    if (!util::FileExists(screen.pc().dos(), helpFile)) continue;
    box.Erase();
    LoadNormalFont(env);
    ShowHelp(env);
    LoadLogoFont(screen);
    box.Show();
  }
  box.Done();
  LoadNormalFont(env);
}

}  // namespace vk::shell
