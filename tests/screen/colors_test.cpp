/*
 * Checks the colour tables in two ways: as raw bytes, which fixes the order of colour and mono
 * within a pair, and as differences from the defaults. For each scheme number the sets it returns
 * are compared with a patched copy of the defaults, so a change that is not listed fails just as a
 * missing one does. The last test applies one scheme on top of another.
 */
#include "screen/colors.h"

#include <cstring>
#include <vector>

#include <gtest/gtest.h>

namespace vk::screen {
namespace {

using CS = tk::ColorSet;
using DS = tk::DialogColorSet;

TEST(Colors, DefaultsAreByteRecordsWithTheColourValueFirst) {
  tk::ColorSet colors;
  CopyDefaultColors(colors);
  // 31 pairs of two bytes: a role's colour byte lies at twice its index, its mono byte right
  // after. The last pair, index 30, fills bytes 60 and 61, so reordering the roles moves these
  // offsets.
  uint8_t bytes[62];
  std::memcpy(bytes, &colors, sizeof bytes);
  EXPECT_EQ(bytes[0], 0x30);  // window text
  EXPECT_EQ(bytes[1], 0x70);
  EXPECT_EQ(bytes[2 * CS::kShadow], 0x08);
  EXPECT_EQ(bytes[2 * CS::kShadow + 1], 0x07);
  EXPECT_EQ(bytes[60], 0x4F);  // mouse pointer
  EXPECT_EQ(bytes[61], 0x07);

  tk::DialogColorSet dialog;
  CopyDefaultDialogColors(dialog);
  uint8_t dialogBytes[22];
  std::memcpy(dialogBytes, &dialog, sizeof dialogBytes);
  EXPECT_EQ(dialogBytes[2 * DS::kButton], 0x28);
  EXPECT_EQ(dialogBytes[2 * DS::kButtonShadow], 0x70);
  EXPECT_EQ(dialogBytes[2 * DS::kButtonShadow + 1], 0x70);
  EXPECT_EQ(dialogBytes[21], 0x0F);  // selected item of a button group, mono
}

// `role` is a plain int so that one list type serves both the screen and the dialog roles.
struct Change {
  int role;
  tk::ColorPair pair;
};

// Every pair of `actual` equals the default except the listed ones, which have their new values.
template <typename Set>
void ExpectChanges(const Set& actual, const Set& defaults, const std::vector<Change>& changes,
                   int scheme) {
  // Both halves of a pair missing from `changes` must still be the default ones. A role listed
  // twice would take its last entry.
  Set expected = defaults;
  for (const Change& c : changes) expected.pairs[static_cast<std::size_t>(c.role)] = c.pair;
  for (std::size_t i = 0; i < Set::kPairs; ++i) {
    EXPECT_EQ(actual.pairs[i].color, expected.pairs[i].color)
        << "scheme " << scheme << " pair " << i;
    EXPECT_EQ(actual.pairs[i].mono, expected.pairs[i].mono) << "scheme " << scheme << " pair " << i;
  }
}

TEST(Colors, SchemesChangeExactlyTheirValues) {
  const CS& d = DefaultColors();
  const DS& dd = DefaultDialogColors();
  // Numbers with two empty lists, such as 7 and 255, must give back the plain defaults.
  const struct {
    uint8_t scheme;
    std::vector<Change> colors;
    std::vector<Change> dialog;
  } cases[] = {
      // Grey windows.
      {kSchemeGrey,
       {{CS::kWindowText, {0x70, 0x70}}, {CS::kFrame, {0x7F, 0x70}}, {CS::kTitle, {0x70, 0x70}}},
       {}},
      {1, {}, {}},
      // The help windows' scheme: on green.
      {kSchemeHelp,
       {{CS::kWindowText, {0x20, 0x70}},
        {CS::kFrame, {0x2F, 0x70}},
        {CS::kTitle, {0x2E, 0x70}},
        {CS::kPrompt, {0x20, 0x70}},
        {CS::kScrollBar, {0x27, 0x07}},
        {CS::kScrollSlider, {0x2F, 0x0F}},
        {CS::kFrameHotSpot, {0x2E, 0x70}},
        {CS::kHelpTextA, {0x2E, 0x0F}},
        {CS::kHelpTextB, {0x2F, 0x0F}},
        {CS::kHelpTextC, {0x21, 0x70}},
        {CS::kHelpCrossReference, {0x9F, 0x09}},
        {CS::kMarkedBlock, {0x1E, 0x0F}}},
       {{DS::kButton, {0x87, 0x07}},
        {DS::kDefaultButton, {0x8F, 0x07}},
        {DS::kButtonHotKey, {0x8E, 0x0F}},
        {DS::kSelectedButton, {0x8F, 0x0F}}}},
      // Error: yellow on red, with grey buttons.
      {kSchemeError,
       {{CS::kWindowText, {0x4E, 0x0F}},
        {CS::kFrame, {0x4F, 0x0F}},
        {CS::kTitle, {0x4E, 0x0F}},
        {CS::kPrompt, {0x4E, 0x07}},
        {CS::kScrollBar, {0x8F, 0x0F}},
        {CS::kScrollSlider, {0x8F, 0x0F}},
        {CS::kFrameHotSpot, {0x8F, 0x0F}}},
       {{DS::kButton, {0x87, 0x07}},
        {DS::kDefaultButton, {0x8F, 0x07}},
        {DS::kButtonHotKey, {0x8E, 0x0F}},
        {DS::kSelectedButton, {0x8F, 0x0F}},
        {DS::kButtonShadow, {0x70, 0x07}}}},
      {7, {}, {}},
      {255, {}, {}},
  };
  for (const auto& c : cases) {
    ExpectChanges(SchemeColors(c.scheme), d, c.colors, c.scheme);
    ExpectChanges(SchemeDialogColors(c.scheme), dd, c.dialog, c.scheme);
  }
}

// Grey sets only the colour half of the window text: the error scheme's 0x4E/0x0F becomes
// 0x70/0x0F, while the defaults become 0x70/0x70 in the table above.
TEST(Colors, ASchemeTintsOnlyWhatItNamesOnAnAlreadyChangedSet) {
  tk::ColorSet colors = SchemeColors(kSchemeError);
  colors[CS::kShadow] = tk::ColorPair{0x11, 0x22};
  ApplyColorScheme(colors, kSchemeGrey);
  EXPECT_EQ(colors[CS::kWindowText], (tk::ColorPair{0x70, 0x0F}));  // mono kept from scheme 3
  EXPECT_EQ(colors[CS::kShadow], (tk::ColorPair{0x11, 0x22}));
}

}  // namespace
}  // namespace vk::screen
