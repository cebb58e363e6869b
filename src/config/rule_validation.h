// How the setup dialog tidies the rules: after each edit, and in the checks its Ok button runs
// before it accepts them — masks and extensions cleaned up, executable extensions only after a
// question and only with confirmation, wildcard extensions only with confirmation, and no
// extension with a dot.
#pragma once

#include <string_view>

#include "config/settings_record.h"
#include "screen/window_kit.h"

namespace vk::config {

// After each field edit of the setup dialog: extensions in upper case and without surrounding
// blanks, and a rule that has an extension but no mask gets the mask "*".
void NormaliseExtensions(SettingsRecord& settings);

// EXE, COM, SYS, BAT and OVR, compared in upper case without surrounding blanks.
bool IsExecutableExtension(std::string_view ext);

// Goes through the rules in order, asking and telling in boxes where a rule is dangerous, and
// leaves the corrected rules in the record. False when a rule had to be emptied or lost its
// extension: the dialog then stays open on the corrected rules.
bool ValidateRules(screen::WindowKit& kit, SettingsRecord& settings);

}  // namespace vk::config
