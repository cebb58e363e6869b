// Before a delete run: whether any rule is defined, the error box when none is, and the
// warning that names the rules and the drives and asks whether to go on.
#pragma once

#include <array>
#include <string>

#include "config/settings_record.h"
#include "screen/window_kit.h"
#include "util/drive_table.h"

namespace vk::run {

// The selection of all drives as the pre-run check takes it; RunCleanup takes it as 0.
constexpr int kAllDrivesCheck = 27;
constexpr int kAllDrivesRun = 0;
// The drives a run on all drives covers start at this position of the drive table.
constexpr int kFirstHardDrive = 3;

// True when all nine extensions are empty.
bool NoRulesDefined(const config::SettingsRecord& settings);

// " FEHLER ": no extensions were entered; two tones, then the box waits for Ok.
void ShowNoRulesError(screen::WindowKit& kit);

// The rules of the warning in three lines of up to three rules each: " [*.BAK] [*.TMP]".
std::array<std::string, 3> RuleLines(const config::SettingsRecord& settings);
// "auf Laufwerk C:", or "auf den Laufwerken C: bis E:" for the selection of all drives.
std::string DriveLine(const util::DriveTable& drives, int selection);

// True when the user confirms the delete run on the selection (a drive-table position, or
// kAllDrivesCheck).
bool PreRunCheck(screen::WindowKit& kit, const config::SettingsRecord& settings,
                 const util::DriveTable& drives, int selection);

}  // namespace vk::run
