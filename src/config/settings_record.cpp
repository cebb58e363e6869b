#include "config/settings_record.h"

#include "codepage/cp437.h"
#include "util/text.h"

namespace vk::config {

namespace {

template <std::size_t Width>
std::string Normalized(const util::FixedText<Width>& text) {
  std::string value = util::Cut(codepage::UpperCp437(text.Value()), Width);
  util::StripChar(value, ' ', util::kTrimBoth);
  return value;
}

}  // namespace

bool SettingsRecord::AnyRuleActive() const {
  for (int i = 0; i < kRuleCount; ++i) {
    if (RuleActive(i)) return true;
  }
  return false;
}

void InstallDefaultSettings(SettingsRecord& settings) {
  settings.scanMode = kScanWithoutExtensions;
  for (int i = 0; i < kRuleCount; ++i) {
    settings.confirm[static_cast<std::size_t>(i)] = kConfirmAlways;
    settings.mask[static_cast<std::size_t>(i)].Assign("");
    settings.ext[static_cast<std::size_t>(i)].Assign("");
  }
  settings.mask[0].Assign("*");
  settings.ext[0].Assign("BAK");
  settings.mask[1].Assign("*");
  settings.ext[1].Assign("TMP");
}

void NormalizeModes(SettingsRecord& settings) {
  if (settings.scanMode != kScanWithoutExtensions) settings.scanMode = kScanAll;
  for (uint8_t& confirm : settings.confirm) {
    if (confirm != kConfirmNever) confirm = kConfirmAlways;
  }
}

void NormalizeRules(SettingsRecord& settings) {
  for (int i = 0; i < kRuleCount; ++i) {
    auto& ext = settings.ext[static_cast<std::size_t>(i)];
    auto& mask = settings.mask[static_cast<std::size_t>(i)];
    ext.Assign(Normalized(ext));
    mask.Assign(Normalized(mask));
    if (mask.Empty() && !ext.Empty()) mask.Assign("*");
  }
}

}  // namespace vk::config
