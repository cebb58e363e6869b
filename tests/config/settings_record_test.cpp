#include "config/settings_record.h"

#include <gtest/gtest.h>

#include <cstring>

#include "codepage/cp437.h"

namespace vk::config {
namespace {

const uint8_t* Bytes(const SettingsRecord& settings) {
  return reinterpret_cast<const uint8_t*>(&settings);
}

TEST(SettingsRecord, FieldsLieWhereTheFileHasThem) {
  SettingsRecord settings;
  settings.scanMode = 1;
  settings.confirm[8] = 7;
  settings.mask[0].Assign("AB");
  settings.mask[8].Assign("Z");
  settings.ext[0].Assign("BAK");
  settings.ext[8].Assign("TMP");
  const uint8_t* bytes = Bytes(settings);
  EXPECT_EQ(bytes[0], 1);
  EXPECT_EQ(bytes[9], 7);
  EXPECT_EQ(bytes[10], 2);  // rule 1's mask: length, then characters
  EXPECT_EQ(bytes[11], 'A');
  EXPECT_EQ(bytes[82], 1);  // rule 9's mask
  EXPECT_EQ(bytes[83], 'Z');
  EXPECT_EQ(bytes[91], 3);  // rule 1's extension
  EXPECT_EQ(std::memcmp(bytes + 92, "BAK", 3), 0);
  EXPECT_EQ(bytes[123], 3);  // rule 9's extension
  EXPECT_EQ(std::memcmp(bytes + 124, "TMP", 3), 0);
}

TEST(SettingsRecord, StoringCutsAndKeepsTheBytesBehindTheLength) {
  SettingsRecord settings;
  settings.mask[0].Assign("ABCDEFGHIJ");
  EXPECT_EQ(settings.mask[0].Value(), "ABCDEFGH");
  settings.mask[0].Assign("XY");
  EXPECT_EQ(settings.mask[0].Value(), "XY");
  EXPECT_EQ(std::string(settings.mask[0].chars.data(), 8), "XYCDEFGH");
}

TEST(SettingsRecord, ALengthBeyondTheWidthCountsAsTheWidth) {
  SettingsRecord settings;
  settings.ext[0].Assign("bak");
  settings.ext[0].length = 200;
  EXPECT_EQ(settings.ext[0].Value(), "bak");
  NormalizeRules(settings);
  EXPECT_EQ(settings.ext[0].length, 3);
  EXPECT_EQ(settings.ext[0].Value(), "BAK");
}

TEST(InstallDefaultSettings, BakAndTmpBothAsking) {
  SettingsRecord settings;
  std::memset(static_cast<void*>(&settings), 0xFF, sizeof settings);
  InstallDefaultSettings(settings);
  EXPECT_EQ(settings.scanMode, kScanWithoutExtensions);
  EXPECT_EQ(settings.mask[0].Value(), "*");
  EXPECT_EQ(settings.ext[0].Value(), "BAK");
  EXPECT_EQ(settings.mask[1].Value(), "*");
  EXPECT_EQ(settings.ext[1].Value(), "TMP");
  for (int i = 0; i < kRuleCount; ++i) {
    EXPECT_EQ(settings.confirm[static_cast<std::size_t>(i)], kConfirmAlways) << i;
    EXPECT_EQ(settings.RuleActive(i), i < 2) << i;
  }
  for (int i = 2; i < kRuleCount; ++i) {
    EXPECT_EQ(settings.mask[static_cast<std::size_t>(i)].length, 0) << i;
    EXPECT_EQ(settings.ext[static_cast<std::size_t>(i)].length, 0) << i;
  }
}

TEST(NormalizeRules, DefaultsStayAsTheyAre) {
  SettingsRecord settings;
  InstallDefaultSettings(settings);
  SettingsRecord normalized = settings;
  NormalizeRules(normalized);
  EXPECT_EQ(std::memcmp(&settings, &normalized, sizeof settings), 0);
}

TEST(NormalizeRules, UpperCaseTrimmedAndAStarForAMissingMask) {
  struct Case {
    std::string mask, ext, expectedMask, expectedExt;
  };
  const Case cases[] = {
      {"", "bak ", "*", "BAK"},
      {" ab ", " t", "AB", "T"},
      {"  ", "x", "*", "X"},
      {"müll"_cp, "äöü"_cp, "MÜLL"_cp, "ÄÖÜ"_cp},
      // A mask without extension stays, and the rule stays inactive.
      {"old*", "", "OLD*", ""},
      {"   ", "   ", "", ""},
  };
  for (const Case& c : cases) {
    SettingsRecord settings;
    settings.mask[4].Assign(c.mask);
    settings.ext[4].Assign(c.ext);
    NormalizeRules(settings);
    EXPECT_EQ(settings.mask[4].Value(), c.expectedMask) << "'" << c.mask << "'";
    EXPECT_EQ(settings.ext[4].Value(), c.expectedExt) << "'" << c.ext << "'";
    EXPECT_EQ(settings.RuleActive(4), !c.expectedExt.empty());
  }
}

TEST(SettingsRecord, AnyRuleActiveLooksAtExtensionsOnly) {
  SettingsRecord settings;
  EXPECT_FALSE(settings.AnyRuleActive());
  settings.mask[3].Assign("*");
  EXPECT_FALSE(settings.AnyRuleActive());
  settings.ext[8].Assign("OLD");
  EXPECT_TRUE(settings.AnyRuleActive());
}

}  // namespace
}  // namespace vk::config
