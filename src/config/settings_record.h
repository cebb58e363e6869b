// The settings record: all configuration of the program in one 127-byte block, which is also
// the whole content of the setup file. Nine file rules, each a name mask, an extension and a
// confirmation mode, and the scan mode.
#pragma once

#include <array>
#include <cstdint>
#include <type_traits>

#include "util/fixed_text.h"

namespace vk::config {

constexpr int kRuleCount = 9;
constexpr std::size_t kSettingsSize = 127;

// scanMode values: visit only directories whose names have no extension, or all of them.
constexpr uint8_t kScanWithoutExtensions = 0;
constexpr uint8_t kScanAll = 1;

// confirm values: ask before each file ("&Immer"), or delete without asking ("&Nie").
constexpr uint8_t kConfirmNever = 0;
constexpr uint8_t kConfirmAlways = 1;

// The layout is the file's: offset 0 scanMode, 1..9 confirm, 10..90 the masks (length byte and
// 8 characters each), 91..126 the extensions (length byte and 3 characters each). Rule i of
// the menus and dialogs (1..9) is index i - 1 here.
struct SettingsRecord {
  uint8_t scanMode = kScanWithoutExtensions;
  std::array<uint8_t, kRuleCount> confirm{};
  std::array<util::FixedText<8>, kRuleCount> mask{};
  std::array<util::FixedText<3>, kRuleCount> ext{};

  // A rule is active exactly when its extension is not empty.
  bool RuleActive(int index) const { return !ext[static_cast<std::size_t>(index)].Empty(); }
  bool AnyRuleActive() const;
};
static_assert(sizeof(SettingsRecord) == kSettingsSize);
static_assert(std::is_trivially_copyable_v<SettingsRecord>);
static_assert(std::is_standard_layout_v<SettingsRecord>);

// The program's configuration while it runs: the settings record and whether the setup file
// has been loaded or saved since the start.
struct Configuration {
  SettingsRecord settings;
  bool setupFileUsed = false;
};

// Scan mode 0; rule 1 *.BAK and rule 2 *.TMP, both asking; rules 3 to 9 empty and asking.
void InstallDefaultSettings(SettingsRecord& settings);

// A record read from a file may hold any byte in its mode fields. Every confirmation but "&Nie"
// (0) becomes "&Immer" (1) and every scan mode but 0 becomes 1, so that a damaged file never makes
// a rule delete without asking and the setup dialog always shows a choice.
void NormalizeModes(SettingsRecord& settings);

// Before each run: masks and extensions in upper case, cut to their widths and trimmed of
// blanks; a rule with an extension but no mask gets the mask "*".
void NormalizeRules(SettingsRecord& settings);

}  // namespace vk::config
