#include "demo_dialog.h"

#include "codepage/cp437.h"
#include "screen/colors.h"
#include "screen/window_helpers.h"
#include "toolkit/binding.h"
#include "toolkit/dialog.h"

DemoValues RunDemoDialog(vk::screen::WindowKit& kit) {
  using namespace vk;
  DemoValues values;
  auto dialog = screen::OpenDialogWindow(kit, 12, 7, 68, 17, " Dialog ",
                                         screen::SchemeColors(screen::kSchemeGrey),
                                         screen::SchemeDialogColors(screen::kSchemeGrey));
  if (dialog == nullptr) return values;
  dialog->AddTextField(2, 15, 20, 12, tk::Bind(values.name), tk::Prompt{"&Name:", 2, 3});
  dialog->AddCheckBoxes(4, 15, 24,
                        {{"&Sicherung anlegen", tk::Bind(values.backup)},
                         {"&Versteckte Dateien", tk::Bind(values.hidden)}},
                        tk::Prompt{"&Optionen:", 4, 3});
  dialog->AddRadioGroup(7, 14, 43, tk::Bind(values.mode),
                        {{"ohne &Extensions", 0, 15}, {"&mit Extensions", 1, 37}},
                        tk::Prompt{"Mo&dus:", 7, 3});
  dialog->AddPushButton(9, 14, 10, "  &Ok  ", 201, true);
  dialog->AddPushButton(9, 32, 12, " &Abbruch ", 202);
  screen::SetMouseColors(kit.screen(), dialog->commandMap(), dialog->window().colors());
  kit.DiscardKeys();
  values.command = dialog->Run();
  dialog->Erase();
  return values;
}
