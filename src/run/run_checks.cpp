#include "run/run_checks.h"

#include "codepage/cp437.h"
#include "dialogs/message_box.h"
#include "screen/colors.h"
#include "util/beep.h"
#include "util/text.h"

namespace vk::run {

namespace {

constexpr std::size_t kRuleLineMax = 70;
constexpr std::size_t kDriveLineMax = 50;
constexpr int kRulesPerLine = 3;

}  // namespace

bool NoRulesDefined(const config::SettingsRecord& settings) {
  return !settings.AnyRuleActive();
}

void ShowNoRulesError(screen::WindowKit& kit) {
  dialogs::MessageBox box(kit);
  box.Init(0, 0, 0, " FEHLER ");
  box.SetColorScheme(screen::kSchemeError);
  box.AddLine(" ");
  box.AddCenteredLine("Es wurden keine Extensions eingegeben.");
  box.AddLine("Bitte bearbeiten Sie erst den Menüpunkt SETUP!"_cp);
  util::Beep(kit.screen(), 800, 0.1);
  util::Beep(kit.screen(), 1200, 0.1);
  box.Run();
  box.Done();
}

std::array<std::string, 3> RuleLines(const config::SettingsRecord& settings) {
  std::array<std::string, 3> lines;
  for (int i = 0; i < config::kRuleCount; ++i) {
    if (!settings.RuleActive(i)) continue;
    const auto rule = static_cast<std::size_t>(i);
    std::string& line = lines[rule / kRulesPerLine];
    line = util::Cut(
        line + " [" + settings.mask[rule].Value() + "." + settings.ext[rule].Value() + "]",
        kRuleLineMax);
  }
  return lines;
}

std::string DriveLine(const util::DriveTable& drives, int selection) {
  std::string line;
  if (selection == kAllDrivesCheck) {
    line = std::string("auf den Laufwerken ") + drives.Letter(kFirstHardDrive) + ": bis " +
           drives.Letter(drives.count);
  } else {
    line = std::string("auf Laufwerk ") + drives.Letter(selection);
  }
  return util::Cut(line, kDriveLineMax) + ":";
}

bool PreRunCheck(screen::WindowKit& kit, const config::SettingsRecord& settings,
                 const util::DriveTable& drives, int selection) {
  if (NoRulesDefined(settings)) {
    ShowNoRulesError(kit);
    return false;
  }
  const auto rules = RuleLines(settings);
  dialogs::MessageBox box(kit);
  box.Init(0, 0, 0, " WARNUNG ");
  box.SetColorScheme(screen::kSchemeError);
  box.AddLine(" ");
  box.AddLine("Programm löscht folgende Dateien:"_cp);
  box.AddCenteredLine(rules[0]);
  if (!rules[1].empty()) box.AddCenteredLine(rules[1]);
  if (!rules[2].empty()) box.AddCenteredLine(rules[2]);
  box.AddCenteredLine(DriveLine(drives, selection));
  box.AddLine(" ");
  box.AddCenteredLine("Löschvorgang kann jederzeit durch Drücken einer"_cp);
  box.AddCenteredLine("Taste unterbrochen werden!");
  box.AddLine(" ");
  box.AddCenteredLine("Ausgewählte Dateien löschen?"_cp);
  box.AddButton("   &Ja   ", 1, dialogs::box_cmd::kYes);
  box.AddButton("  &Nein  ", 0, dialogs::box_cmd::kNo);
  const bool confirmed = box.Run() == dialogs::box_cmd::kYes;
  box.Done();
  return confirmed;
}

}  // namespace vk::run
