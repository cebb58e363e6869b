#include "config/setup_dialog.h"

#include <string>

#include "codepage/cp437.h"
#include "config/rule_validation.h"
#include "dialogs/error_box.h"
#include "pc/keys.h"
#include "screen/colors.h"
#include "screen/window_helpers.h"
#include "util/text.h"

namespace vk::config {

namespace {

constexpr int kStageDelayMs = 5;
constexpr int kExitDialogFailed = 1;
constexpr int kTallScreenRows = 28;
constexpr int kTallScreenOffset = 2;

// The interior rows of the rules and the columns of their parts.
constexpr int kFirstRuleRow = 4;
constexpr int kPromptCol = 3;
constexpr int kMaskCol = 10;
constexpr int kDotCol = 18;
constexpr int kExtCol = 19;
constexpr int kConfirmCol = 26;
constexpr int kNeverCol = 37;
constexpr int kConfirmWidth = 20;

template <std::size_t Width>
tk::TextBinding BindText(util::FixedText<Width>& text) {
  return tk::TextBinding{[&text] { return text.Value(); },
                         [&text](std::string value) { text.Assign(value); }};
}

// The keys of this dialog; every other key keeps the dialog's standard meaning.
void MapSetupKeys(tk::CommandMap& map) {
  namespace key = pc::key;
  map.SetKey(key::kEsc, tk::cmd::kCancel);
  map.SetKey(key::kLeft, tk::cmd::kLeft);
  map.SetKey(key::kRight, tk::cmd::kRight);
  map.SetKey(key::kHome, tk::cmd::kHome);
  map.SetKey(key::kEnd, tk::cmd::kEnd);
  map.SetKey(key::kDel, tk::cmd::kDelete);
  map.SetKey(key::kBackspace, tk::cmd::kBackspace);
  map.SetKey(key::kCtrlY, tk::cmd::kDeleteLine);
  map.SetKey(key::kTab, tk::cmd::kNextField);
  map.SetKey(key::kShiftTab, tk::cmd::kPreviousField);
  map.SetKey(key::kF1, kSetupHelpCommand);
}

}  // namespace

std::unique_ptr<tk::Dialog> OpenSetupDialog(screen::WindowKit& kit, int left, int top, int right,
                                            int bottom, const tk::ColorSet& colors,
                                            const tk::DialogColorSet& dialogColors) {
  auto dialog = screen::CreateDialogWindow(kit, left, top, right, bottom, " Setup - Konfiguration ",
                                           colors, dialogColors, screen::kRegionDialogClose);
  if (dialog->status() != 0) {
    kit.screen().WriteStdout("Fehler beim Initialisieren der DialogBox!\r\n");
    kit.screen().pc().Terminate(kExitDialogFailed);
  }
  dialog->window().SetStageDelay(kStageDelayMs);
  return dialog;
}

void LayoutSetupDialog(tk::Dialog& dialog, Configuration& configuration) {
  SettingsRecord& settings = configuration.settings;
  for (int i = 0; i < kRuleCount; ++i) {
    const auto r = static_cast<std::size_t>(i);
    std::string mask = settings.mask[r].Value();
    util::StripChar(mask, ' ', util::kTrimBoth);
    if (mask.empty() && !settings.ext[r].Empty()) mask = "*";
    if (settings.ext[r].Empty()) mask.clear();
    settings.mask[r].Assign(mask);
  }

  dialog.AddText(2, 3, " Löschen/Suchen von │  Löschen bestätigen"_cp);
  dialog.AddText(3, 3, "────────────────────┼──────────────────────"_cp);
  for (int i = 0; i < kRuleCount; ++i) dialog.AddText(kFirstRuleRow + i, kDotCol, ".    │"_cp);

  for (int i = 0; i < kRuleCount; ++i) {
    const auto r = static_cast<std::size_t>(i);
    const int row = kFirstRuleRow + i;
    const tk::Prompt prompt{"Typ &" + std::to_string(i + 1) + ":", row, kPromptCol};
    dialog.AddTextField(row, kMaskCol, 8, 8, BindText(settings.mask[r]), prompt);
    dialog.AddTextField(row, kExtCol, 3, 3, BindText(settings.ext[r]), prompt);
    dialog.AddRadioGroup(
        row, kConfirmCol, kConfirmWidth, tk::Bind(settings.confirm[r]),
        {{"&Immer ", kConfirmAlways, kConfirmCol}, {"&Nie ", kConfirmNever, kNeverCol}});
  }

  dialog.AddRadioGroup(
      15, 3, 43, tk::Bind(settings.scanMode),
      {{"&ohne Extensions   ", kScanWithoutExtensions, 3}, {"&mit Extensions ", kScanAll, 26}},
      tk::Prompt{"&Scanmodus:", 14, 3});
  dialog.AddText(17, 3,
                 configuration.setupFileUsed ? "Setupdatei: wurde geladen"
                                             : "Setupdatei: nicht geladen/gefunden");
  dialog.AddPushButton(19, 7, 8, "&Ok", tk::cmd::kSelect, true);
  dialog.AddPushButton(19, 19, 9, "&Abbruch", tk::cmd::kCancel);
  dialog.AddPushButton(19, 32, 9, "&Hilfe", kSetupHelpCommand);
  dialog.SetAfterEdit([&settings] { NormaliseExtensions(settings); });
}

void RunSetupDialog(screen::WindowKit& kit, Configuration& configuration,
                    const ShowHelpProcedure& showHelp) {
  tk::Screen& screen = kit.screen();
  const tk::ColorSet colors = screen::SchemeColors(screen::kSchemeGrey);
  // Taken before anything is tidied, so that cancelling gives back every byte as it was.
  const SettingsRecord backup = configuration.settings;
  const auto restore = [&] { configuration.settings = backup; };

  const int o = screen.Rows() == kTallScreenRows ? kTallScreenOffset : 0;
  auto dialog = OpenSetupDialog(kit, 17, 3 + o, 63, 22 + o, colors, kit.dialogColors());
  LayoutSetupDialog(*dialog, configuration);
  tk::CommandMap& map = dialog->commandMap();
  map.SetKey(pc::key::kF1, kSetupHelpCommand);
  screen::SetMouseColors(screen, map, colors);
  screen.ShowMouse();

  for (bool done = false; !done;) {
    MapSetupKeys(map);
    switch (dialog->Run()) {
      case tk::cmd::kSelect:
        done = ValidateRules(kit, configuration.settings);
        break;
      case tk::cmd::kCancel:
        restore();
        done = true;
        break;
      case tk::cmd::kError:
        dialogs::ErrorBox(kit, "Fehler beim Aufruf der SETUP-DIALOGBOX",
                          "Möglicher Fehler: Zu wenig Speicher!"_cp, "", "", screen::kSchemeError);
        restore();
        done = true;
        break;
      case tk::cmd::kClick:
      case tk::cmd::kClickHeld:
        if (dialog->ClickedRegion() == screen::kRegionDialogClose) {
          map.ResetLastCommand();
          restore();
          done = true;
        }
        break;
      case kSetupHelpCommand:
        if (showHelp) showHelp(kSetupHelpTopic);
        break;
      default:
        break;
    }
  }
  dialog->Erase();
}

}  // namespace vk::config
