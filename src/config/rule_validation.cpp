#include "config/rule_validation.h"

#include <array>
#include <string>

#include "codepage/cp437.h"
#include "dialogs/error_box.h"
#include "dialogs/message_box.h"
#include "screen/colors.h"
#include "util/text.h"

namespace vk::config {

namespace {

constexpr int8_t kQuestionButtonGap = 5;

std::string Trimmed(std::string text) {
  util::StripChar(text, ' ', util::kTrimBoth);
  return text;
}

std::string Upper(std::string_view text, std::size_t width) {
  return util::Cut(codepage::UpperCp437(text), width);
}

// Asks whether the executable extension of a rule is to be thrown away; true for "Ja".
bool DiscardExecutable(screen::WindowKit& kit, const std::string& ext, int rule) {
  dialogs::MessageBox box(kit);
  box.Init(0, 0, 0, "");
  box.SetColorScheme(screen::kSchemeError);
  box.AddLine(" ");
  box.AddCenteredLine("Gewählte Extension ["_cp + ext + "] in Feld " + std::to_string(rule));
  box.AddCenteredLine("gehört zur Gruppe ausführbarer Dateien!"_cp);
  box.AddCenteredLine("Es besteht die Gefahr, daß wichtige"_cp);
  box.AddCenteredLine("Programme gelöscht werden!"_cp);
  box.AddLine(" ");
  box.AddCenteredLine("Extension verwerfen?");
  box.SetButtonPlacement(0, 0, kQuestionButtonGap);
  box.AddButton("   &Ja   ", 1, dialogs::box_cmd::kYes);
  box.AddButton("  &Nein  ", 0, dialogs::box_cmd::kNo);
  const bool discard = box.Run() == dialogs::box_cmd::kYes;
  box.Done();
  return discard;
}

}  // namespace

void NormaliseExtensions(SettingsRecord& settings) {
  for (int i = 0; i < kRuleCount; ++i) {
    const auto r = static_cast<std::size_t>(i);
    settings.ext[r].Assign(Trimmed(Upper(settings.ext[r].Value(), 3)));
    if (!settings.ext[r].Empty() && settings.mask[r].Empty()) settings.mask[r].Assign("*");
  }
}

bool IsExecutableExtension(std::string_view ext) {
  static constexpr std::array<std::string_view, 5> kExecutable{"EXE", "COM", "SYS", "BAT", "OVR"};
  const std::string key = Trimmed(codepage::UpperCp437(ext));
  for (std::string_view executable : kExecutable)
    if (key == executable) return true;
  return false;
}

bool ValidateRules(screen::WindowKit& kit, SettingsRecord& settings) {
  bool accepted = true;
  for (int i = 0; i < kRuleCount; ++i) {
    const auto r = static_cast<std::size_t>(i);
    settings.ext[r].Assign(Upper(Trimmed(settings.ext[r].Value()), 3));
    settings.mask[r].Assign(Upper(Trimmed(settings.mask[r].Value()), 8));
  }

  for (int i = 0; i < kRuleCount; ++i) {
    const auto r = static_cast<std::size_t>(i);
    auto& mask = settings.mask[r];
    auto& ext = settings.ext[r];
    uint8_t& confirm = settings.confirm[r];

    ext.Assign(Trimmed(ext.Value()));
    if (mask.Empty() && !ext.Empty()) mask.Assign("*");
    // Whatever follows a "*" in a mask could never make a difference to DOS.
    if (const std::string m = mask.Value(); m.find('*') != std::string::npos)
      mask.Assign(m.substr(0, m.find('*') + 1));

    if (IsExecutableExtension(ext.Value())) {
      const std::string shown = ext.Value();
      if (DiscardExecutable(kit, shown, i + 1)) {
        mask.Assign("");
        ext.Assign("");
        accepted = false;
        confirm = kConfirmAlways;
      } else {
        const bool wasNever = confirm == kConfirmNever;
        confirm = kConfirmAlways;
        if (wasNever)
          dialogs::ErrorBox(kit, "Bestätigung der Extension ["_cp + shown + "] wurde",
                            "aus Sicherheitsgründen auf «Immer» geschaltet!"_cp, "", "",
                            screen::kSchemeError);
      }
    }

    const std::string e = ext.Value();
    if (e.find_first_of("*?") != std::string::npos && confirm == kConfirmNever) {
      dialogs::ErrorBox(kit, "Wildcards wie [?] [*] in Extensions können aus"_cp,
                        "Sicherheitsgründen generell nur mit permanenter"_cp,
                        "Bestätigung übernommen werden!"_cp, "", screen::kSchemeError);
      confirm = kConfirmAlways;
    }
    if (e.find('.') != std::string::npos) {
      dialogs::ErrorBox(kit, "Extension [.] kann nicht akzeptiert werden!",
                        "Extension wird entfernt!", "", "", screen::kSchemeError);
      ext.Assign("");
      confirm = kConfirmAlways;
      accepted = false;
    }
  }
  return accepted;
}

}  // namespace vk::config
