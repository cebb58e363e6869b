// The two boxes the prompt dialog opens: its explanation on F1 and the warning for a refused
// name.
#include <string>

#include "codepage/cp437.h"
#include "dialogs/message_box.h"
#include "help/prompts.h"
#include "screen/colors.h"
#include "util/beep.h"
#include "util/text.h"

namespace vk::help {

namespace {

constexpr std::size_t kNoticeLineMax = 60;

}  // namespace

void ExplainPrompt(screen::WindowKit& kit, std::string_view prompt) {
  std::string shown(prompt);
  std::erase(shown, '&');
  dialogs::MessageBox box(kit);
  box.Init(0, 0, 0, " Hilfe ", 0);
  box.SetColorScheme(screen::kSchemeHelp);
  box.AddLine(" ");
  box.AddLine("Sie werden gebeten auf «"_cp + shown + "» zu antworten."_cp);
  box.AddCenteredLine("Bitte geben Sie die gewünschte Antwort ein."_cp);
  box.AddLine(" ");
  box.AddLine("Tastenbelegung: - <TAB>    nächstes Feld"_cp);
  box.AddLine("                - <ESC>    Abbruch");
  box.AddLine("                - [  Ok  ] Prozess beenden");
  box.AddLine(" ");
  // F1 in the box itself changes nothing.
  while (box.Run() == tk::cmd::kHelp) {
  }
  box.Done();
}

void RejectNotice(screen::WindowKit& kit, std::string_view line1, std::string_view line2) {
  const std::string first = util::Cut(line1, kNoticeLineMax);
  const std::string second = util::Cut(line2, kNoticeLineMax);
  dialogs::MessageBox box(kit);
  box.Init(0, 0, 0, "", 0);
  box.SetColorScheme(screen::kSchemeError);
  box.AddLine(" ");
  box.AddCenteredLine(first);
  if (!second.empty()) box.AddCenteredLine(second);
  util::Beep(kit.screen(), 800, 0.1);
  util::Beep(kit.screen(), 1200, 0.1);
  box.Run();
  box.Done();
}

}  // namespace vk::help
