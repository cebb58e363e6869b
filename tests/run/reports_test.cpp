// The boxes around a run: the warning before it, the error without rules, the found-file list's
// lines and titles, and the status report.
#include <gtest/gtest.h>

#include <string>

#include "codepage/cp437.h"
#include "pc/keys.h"
#include "run/cleanup_run.h"
#include "run/format_number.h"
#include "run/found_file_list.h"
#include "run/run_checks.h"
#include "run/status_report.h"
#include "run_rig.h"
#include "support/temp_dir.h"

namespace vk::run {
namespace {

using namespace test;  // NOLINT: the rig's names
using vk::test::TempDir;

TEST(PreRunCheck, WarningNamesTheRulesAndTheDrive) {
  TempDir dir;
  RunRig rig(RigOptions{.root = dir.path()});
  rig.SetRules({{"*", "BAK"}, {"*", "TMP"}, {"X", ""}, {"", ""}, {"OLD", "$$$"}});
  const auto lines = RuleLines(rig.settings);
  EXPECT_EQ(lines[0], " [*.BAK] [*.TMP]");
  EXPECT_EQ(lines[1], " [OLD.$$$]");
  EXPECT_EQ(lines[2], "");
  EXPECT_EQ(DriveLine(rig.drives, rig.Position('C')), "auf Laufwerk C:");

  std::string warning;
  rig.console.Answer(Letter('n'), [&] { warning = rig.Dump(); });
  EXPECT_FALSE(rig.run.PreRunCheck(rig.Position('C')));
  for (const char* text :
       {" WARNUNG ", "Programm löscht folgende Dateien:", "[*.BAK] [*.TMP]", "[OLD.$$$]",
        "auf Laufwerk C:", "Löschvorgang kann jederzeit durch Drücken einer",
        "Taste unterbrochen werden!", "Ausgewählte Dateien löschen?", "   Ja   ", "  Nein  "})
    EXPECT_TRUE(Contains(warning, text)) << text << "\n" << warning;
  rig.console.Answer(key::kEnter);
  EXPECT_TRUE(rig.run.PreRunCheck(rig.Position('C')));
}

TEST(PreRunCheck, AllDrivesLine) {
  TempDir c;
  TempDir e;
  RunRig rig(RigOptions{.root = c.path(), .extraDrives = {{'E', e.path()}}});
  EXPECT_EQ(DriveLine(rig.drives, kAllDrivesCheck), "auf den Laufwerken C: bis E:");
}

TEST(PreRunCheck, WithoutRulesTheErrorBoxRefuses) {
  TempDir dir;
  RunRig rig(RigOptions{.root = dir.path()});
  rig.SetRules({{"*", ""}});
  EXPECT_TRUE(rig.run.NoRulesDefined());
  std::string error;
  rig.console.Answer(key::kEnter, [&] { error = rig.Dump(); });
  EXPECT_FALSE(rig.run.PreRunCheck(rig.Position('C')));
  EXPECT_TRUE(Contains(error, " FEHLER ")) << error;
  EXPECT_TRUE(Contains(error, "Es wurden keine Extensions eingegeben.")) << error;
  EXPECT_TRUE(Contains(error, "Bitte bearbeiten Sie erst den Menüpunkt SETUP!")) << error;
  EXPECT_TRUE(Contains(error, "   Ok   ")) << error;
  const auto& tones = rig.console.inner.tones();
  ASSERT_EQ(tones.size(), 2u);
  EXPECT_EQ(tones[0].hz, 800);
  EXPECT_EQ(tones[0].durationMs, 100u);
  EXPECT_EQ(tones[1].hz, 1200);
  EXPECT_EQ(tones[1].durationMs, 100u);
}

TEST(Reports, LinesOfTheFoundFileList) {
  EXPECT_EQ(codepage::Utf8FromCp437(ResultLine("X.BAK", FileOutcome::kDeleted)),
            "  X       .BAK·············gelöscht");
  EXPECT_EQ(codepage::Utf8FromCp437(ResultLine("abc.tmp", FileOutcome::kNotDeletable)),
            "  ABC     .TMP······nicht löschbar!");
  EXPECT_EQ(codepage::Utf8FromCp437(ResultLine("LONGNAME.BAK", FileOutcome::kNotDeleted)),
            "  LONGNAME.BAK·······nicht gelöscht");
  dos::FindRecord entry;
  entry.name = "X.BAK";
  entry.size = 1234;
  entry.date = dos::PackDate(1993, 3, 5);
  const std::string line = codepage::Utf8FromCp437(SearchLine(entry));
  EXPECT_EQ(line, "  X       .BAK·······05.03.1993·········1.234 Bytes");
  EXPECT_EQ(SearchLine(entry).size(), 51u);
  EXPECT_EQ(ReportCountLine(12), " 12 Dateien...  ");
  EXPECT_EQ(ReportCountLine(1234), " 1.234 Dateien...  ");
  EXPECT_EQ(codepage::Utf8FromCp437(SearchListTitle(1)), " 1 löschbare Datei gefunden ");
  EXPECT_EQ(codepage::Utf8FromCp437(SearchListTitle(1234)), " 1234 löschbare Dateien gefunden ");
}

TEST(Reports, FormatNumber) {
  EXPECT_EQ(FormatNumber(0, true, 0), "0");
  EXPECT_EQ(FormatNumber(999, true, 0), "999");
  EXPECT_EQ(codepage::Utf8FromCp437(FormatNumber(1000, true, 9, kMiddleDot)), "····1.000");
  EXPECT_EQ(FormatNumber(1234567, true, 0), "1.234.567");
  EXPECT_EQ(FormatNumber(123456, true, 0), "123.456");
  EXPECT_EQ(FormatNumber(12, false, 4), "  12");
  // Sums beyond 32 bits stay right.
  EXPECT_EQ(FormatNumber(int64_t{5'000'000'000}, true, 0), "5.000.000.000");
}

TEST(Reports, SearchListsOfOneAndOfManyMatches) {
  TempDir dir;
  dir.File("X.BAK", "12");
  dir.File("SUB/Y.BAK", "1234");
  {
    RunRig rig(RigOptions{.root = dir.path()});
    rig.SetRules({{"X", "BAK"}});
    std::string list;
    rig.console.Answer(key::kEnter, [&] { list = rig.Dump(); });
    rig.run.RunCleanup(rig.Position('C'), RunMode::kSearch);
    EXPECT_TRUE(Contains(list, " 1 löschbare Datei gefunden ")) << list;
    EXPECT_TRUE(Contains(list, "  X       .BAK·······")) << list;
    EXPECT_TRUE(Contains(list, "·········2 Bytes")) << list;
  }
  RunRig rig(RigOptions{.root = dir.path()});
  rig.SetRules({{"*", "BAK"}});
  std::string list;
  rig.console.Answer(key::kEnd);
  rig.console.Answer(key::kEnter, [&] { list = rig.Dump(); });
  rig.run.RunCleanup(rig.Position('C'), RunMode::kSearch);
  // Heading, its line, a blank line, the next heading and its line.
  EXPECT_TRUE(Contains(list, " 2 löschbare Dateien gefunden ")) << list;
  const auto c = list.find("C:      ");
  const auto x = list.find("  X       .BAK");
  const auto sub = list.find("C:\\SUB");
  const auto y = list.find("  Y       .BAK");
  ASSERT_NE(c, std::string::npos) << list;
  ASSERT_NE(sub, std::string::npos) << list;
  EXPECT_LT(c, x);
  EXPECT_LT(x, sub);
  EXPECT_LT(sub, y);
  EXPECT_EQ(rig.run.foundFileList().open(), false);
}

TEST(StatusReport, AfterThreeOfFiveFiles) {
  TempDir dir;
  RunRig rig(RigOptions{.root = dir.path()});
  rig.statistics = RunStatistics{5, 12345, 3, 2345};
  std::string report;
  rig.console.Answer(key::kEnter, [&] { report = rig.Dump(); });
  ShowStatusReport(rig.kit, rig.statistics, false);
  for (const char* text :
       {" Statusbericht ", "Gefundene löschbare Dateien : 5",
        "Diese belegen               : 12.345 Bytes", "Davon wurden gelöscht       : 3",
        "Frei wurden                 : 2.345 Bytes", "   Ok   "})
    EXPECT_TRUE(Contains(report, text)) << text << "\n" << report;
}

TEST(StatusReport, UnattendedIsPaintedAndStays) {
  TempDir dir;
  RunRig rig(RigOptions{.root = dir.path(), .unattended = true});
  ShowStatusReport(rig.kit, rig.statistics, true);
  const std::string screen = rig.Dump();
  EXPECT_TRUE(Contains(screen, "Gefundene löschbare Dateien : 0")) << screen;
  EXPECT_TRUE(Contains(screen, "Diese belegen               : 0 Bytes")) << screen;
  EXPECT_TRUE(Contains(screen, "Davon wurden gelöscht       : 0")) << screen;
  EXPECT_TRUE(Contains(screen, "Frei wurden                 : 0 Bytes")) << screen;
  EXPECT_TRUE(Contains(screen, "╔")) << screen;
  EXPECT_FALSE(Contains(screen, "[■]")) << screen;
  EXPECT_FALSE(Contains(screen, " Ok ")) << screen;
  EXPECT_EQ(rig.pc.video().cursorRow(), 16);
  EXPECT_EQ(rig.pc.video().cursorColumn(), 0);
}

}  // namespace
}  // namespace vk::run
