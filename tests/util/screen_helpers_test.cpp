#include <gtest/gtest.h>

#include "codepage/cp437.h"
#include "support/headless_pc.h"
#include "util/beep.h"
#include "util/bottom_line.h"
#include "util/date_text.h"

namespace vk::util {
namespace {

TEST(BottomLine, HighlightsBetweenTogglesAndFillsTheRow) {
  test::HeadlessPc h;
  BottomLine line;
  line.ShowBottomLine(h.screen,
                      "\x01"
                      "F1\x01 Hilfe  \x02"
                      "Esc\x02 Ende");
  const std::string expected = "F1 Hilfe  Esc Ende";
  EXPECT_EQ(h.Row(25), expected + std::string(80 - expected.size(), ' '));
  EXPECT_EQ(h.Attr(25, 1), 0x3E);
  EXPECT_EQ(h.Attr(25, 2), 0x3E);
  EXPECT_EQ(h.Attr(25, 3), 0x30);
  EXPECT_EQ(h.Attr(25, 11), 0x31);
  EXPECT_EQ(h.Attr(25, 14), 0x30);
  EXPECT_EQ(h.Attr(25, 80), 0x30);
  // Toggle characters take no column, so the stored text is longer than the row.
  EXPECT_EQ(line.current().size(), 80u + 4u);
}

TEST(BottomLine, MonochromeScreensUseTheirOwnAttributes) {
  test::HeadlessPc h({.adapter = pc::Adapter::kMda});
  BottomLine line;
  line.ShowBottomLine(h.screen,
                      "a\x01"
                      "b\x01"
                      "c\x03"
                      "d");
  EXPECT_EQ(h.Attr(25, 1), 0x70);
  EXPECT_EQ(h.Attr(25, 2), 0x0F);
  EXPECT_EQ(h.Attr(25, 3), 0x70);
  EXPECT_EQ(h.Attr(25, 4), 0x07);
}

TEST(BottomLine, RestoreAlternatesBetweenTheLastTwoTexts) {
  test::HeadlessPc h;
  BottomLine line;
  line.ShowBottomLine(h.screen, "first");
  line.ShowBottomLine(h.screen, "second");
  line.RestoreBottomLine(h.screen);
  EXPECT_EQ(h.Text(25, 1, 7), "first  ");
  EXPECT_EQ(line.previous().substr(0, 6), "second");
  line.RestoreBottomLine(h.screen);
  EXPECT_EQ(h.Text(25, 1, 7), "second ");
  EXPECT_EQ(line.current().substr(0, 6), "second");
}

TEST(BottomLine, StandsOnTheLastRowOfA28RowScreen) {
  test::HeadlessPc h;
  std::vector<uint8_t> glyphs(256 * 14, 0);
  ASSERT_TRUE(h.pc.video().LoadUserFont(0, 14, 256, 0, true, glyphs.data()));
  h.screen.Redetect();
  BottomLine line;
  line.ShowBottomLine(h.screen, "x");
  EXPECT_EQ(h.Text(28, 1, 1), "x");
}

TEST(Beep, SoundsForTheWholeMilliseconds) {
  test::HeadlessPc h;
  Beep(h.screen, 800, 0.1);
  Beep(h.screen, 1500, 0.05);
  const auto& tones = h.console.tones();
  ASSERT_EQ(tones.size(), 2u);
  EXPECT_EQ(tones[0].hz, 800);
  EXPECT_EQ(tones[0].durationMs, 100u);
  EXPECT_EQ(tones[1].hz, 1500);
  EXPECT_EQ(tones[1].durationMs, 50u);
}

TEST(DateText, DayMonthYearWithLeadingZeros) {
  EXPECT_EQ(FormatDate(5, 3, 1993), "05.03.1993");
  EXPECT_EQ(FormatDate(31, 12, 2107), "31.12.2107");
  dos::FindRecord entry;
  entry.date = dos::PackDate(1994, 7, 9);
  entry.time = dos::PackTime(23, 59, 58);
  EXPECT_EQ(FileDateText(entry), "09.07.1994");
}

TEST(DateText, TodayFromTheClock) {
  test::HeadlessPc h({.start = {2027, 1, 3, 7, 5, 9, 50, 0}});
  EXPECT_EQ(DateText(h.pc), "03.01.2027");
  EXPECT_EQ(TimeText(h.pc, false), "07:05");
  EXPECT_EQ(TimeText(h.pc, true), "07:05:09");
  EXPECT_EQ(WeekdayName(h.pc), "Sonntag");
}

TEST(DateText, WeekdayNamesInGerman) {
  const char* names[] = {"Sonntag",    "Montag",  "Dienstag", "Mittwoch",
                         "Donnerstag", "Freitag", "Samstag"};
  for (int day = 0; day < 7; ++day) EXPECT_EQ(WeekdayNameOf(day), names[day]);
  EXPECT_EQ(WeekdayNameOf(7), "");
}

}  // namespace
}  // namespace vk::util
