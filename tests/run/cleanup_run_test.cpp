// Clean-up runs on real trees: what is found, asked, deleted, kept and counted, and what the
// reports then show.
#include "run/cleanup_run.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <utility>
#include <vector>

#include "codepage/cp437.h"
#include "host/consoles/batch_console.h"
#include "pc/keys.h"
#include "run_rig.h"
#include "screen/font_loader.h"
#include "support/temp_dir.h"

namespace vk::run {
namespace {

using namespace test;  // NOLINT: the rig's names
using vk::test::TempDir;

TEST(CleanupRun, NeverRulesDeleteEveryKindOfMatchingEntry) {
  TempDir dir;
  TempDir outside;
  outside.File("TARGET.TXT", "keep me");
  dir.File("A.BAK", "12345");
  dir.File("RO.BAK", "123");
  dir.Chmod("RO.BAK", 0444);
  dir.File(".hidden.bak", "1");
  dir.Symlink("X.BAK", outside.Path("TARGET.TXT"));
  dir.Fifo("X.TMP");
  dir.File("KEEP.TXT", "x");
  std::string deep;
  for (int i = 0; i < 40; ++i)
    deep += (i ? "/" : "") + std::string("LEVEL") + std::to_string(10 + i);
  dir.File(deep + "/DEEP.BAK", "1234567");

  RunRig rig(RigOptions{.root = dir.path()});
  rig.SetRules({{"*", "BAK", kConfirmNever}, {"*", "TMP", kConfirmNever}});
  std::string report;
  rig.console.Answer(key::kEnter, [&] { report = rig.Dump(); });
  rig.run.RunCleanup(rig.Position('C'), RunMode::kDelete);

  EXPECT_FALSE(dir.Exists("A.BAK"));
  EXPECT_FALSE(dir.Exists("RO.BAK"));
  EXPECT_FALSE(dir.Exists(".hidden.bak"));
  EXPECT_FALSE(dir.Exists("X.BAK"));
  EXPECT_FALSE(dir.Exists("X.TMP"));
  EXPECT_FALSE(dir.Exists(deep + "/DEEP.BAK"));
  EXPECT_TRUE(dir.Exists("KEEP.TXT"));
  EXPECT_EQ(outside.Read("TARGET.TXT"), "keep me");
  EXPECT_EQ(rig.statistics.filesFound, 6);
  EXPECT_EQ(rig.statistics.filesDeleted, 6);
  EXPECT_EQ(rig.statistics.bytesFreed, rig.statistics.bytesFound);
  EXPECT_TRUE(Contains(report, " Löschreport ")) << report;
  EXPECT_TRUE(Contains(report, "  A       .BAK·············gelöscht")) << report;
  EXPECT_TRUE(Contains(report, "  RO      .BAK·············gelöscht")) << report;
  EXPECT_EQ(rig.console.answersLeft(), 0u);
}

TEST(CleanupRun, AskingRulesAskForEachFile) {
  TempDir dir;
  dir.File("A.BAK", "12345");
  dir.File("B.BAK", "1234567");
  dir.File("C.BAK", "1");
  dir.SetMtime("A.BAK", {1993, 3, 5, 12, 0, 0});
  RunRig rig(RigOptions{.root = dir.path()});
  rig.SetRules({{"*", "BAK", kConfirmAlways}});
  std::string question;
  std::string report;
  // " &Zeige " asks the same question again.
  rig.console.Answer(Letter('z'), [&] { question = rig.Dump(); });
  rig.console.Answer(Letter('j'));
  rig.console.Answer(Letter('n'));
  rig.console.Answer(key::kEsc);
  rig.console.Answer(key::kEnter, [&] { report = rig.Dump(); });
  rig.run.RunCleanup(rig.Position('C'), RunMode::kDelete);

  EXPECT_TRUE(Contains(question, "    Datei : C:\\A.BAK")) << question;
  EXPECT_TRUE(Contains(question, "    Datum : 05.03.1993")) << question;
  EXPECT_TRUE(Contains(question, "    Größe : 5 Byte")) << question;
  EXPECT_TRUE(Contains(question, "Datei löschen?")) << question;
  EXPECT_TRUE(Contains(question, "  Ja  ")) << question;
  EXPECT_TRUE(Contains(question, " Abbruch ")) << question;
  EXPECT_TRUE(Contains(question, " Zeige ")) << question;
  ASSERT_EQ(rig.console.inner.tones().size(), 3u);  // one per question
  EXPECT_EQ(rig.console.inner.tones()[0].hz, 1500);
  EXPECT_EQ(rig.console.inner.tones()[0].durationMs, 50u);
  EXPECT_FALSE(dir.Exists("A.BAK"));
  EXPECT_TRUE(dir.Exists("B.BAK"));
  EXPECT_TRUE(dir.Exists("C.BAK"));
  EXPECT_EQ(rig.statistics.filesFound, 3);
  EXPECT_EQ(rig.statistics.bytesFound, 13);
  EXPECT_EQ(rig.statistics.filesDeleted, 1);
  EXPECT_EQ(rig.statistics.bytesFreed, 5);
  EXPECT_TRUE(Contains(report, "  A       .BAK·············gelöscht")) << report;
  EXPECT_TRUE(Contains(report, "  B       .BAK·······nicht gelöscht")) << report;
  EXPECT_TRUE(Contains(report, "  C       .BAK·······nicht gelöscht")) << report;
}

// A confirmation byte that is neither value (a record from a damaged file) asks.
TEST(CleanupRun, AnyConfirmationButNeverAsks) {
  TempDir dir;
  dir.File("A.BAK", "1");
  RunRig rig(RigOptions{.root = dir.path()});
  rig.SetRules({{"*", "BAK", 5}});
  std::string question;
  rig.console.Answer(Letter('n'), [&] { question = rig.Dump(); });
  rig.console.Answer(key::kEnter);
  rig.run.RunCleanup(rig.Position('C'), RunMode::kDelete);
  EXPECT_TRUE(Contains(question, "Datei löschen?")) << question;
  EXPECT_TRUE(dir.Exists("A.BAK"));
}

TEST(CleanupRun, AFileReplacedSinceTheSearchIsNotDeleted) {
  TempDir dir;
  dir.File("A.BAK", "old");
  RunRig rig(RigOptions{.root = dir.path()});
  rig.SetRules({{"*", "BAK", kConfirmAlways}});
  std::string report;
  rig.console.Answer(Letter('j'), [&] {
    ::unlink(dir.Path("A.BAK").c_str());
    dir.File("A.BAK", "new");
  });
  rig.console.Answer(key::kEnter, [&] { report = rig.Dump(); });
  rig.run.RunCleanup(rig.Position('C'), RunMode::kDelete);
  EXPECT_EQ(dir.Read("A.BAK"), "new");
  EXPECT_EQ(rig.statistics.filesDeleted, 0);
  EXPECT_TRUE(Contains(report, "  A       .BAK······nicht löschbar!")) << report;
}

// Without root, a file in a read-only directory cannot be deleted: it is reported so and keeps
// its permissions.
TEST(CleanupRun, UndeletableFileKeepsItsPermissions) {
  TempDir dir;
  dir.File("LOCKED/X.BAK", "1234");
  dir.Chmod("LOCKED/X.BAK", 0640);
  dir.Chmod("LOCKED", 0555);
  const int result = vk::test::RunUnprivileged([&] {
    RunRig rig(RigOptions{.root = dir.path()});
    rig.SetRules({{"*", "BAK", kConfirmNever}});
    std::string report;
    rig.console.Answer(key::kEnter, [&] { report = rig.Dump(); });
    rig.run.RunCleanup(rig.Position('C'), RunMode::kDelete);
    if (!Contains(report, "  X       .BAK······nicht löschbar!")) return 1;
    if (rig.statistics.filesFound != 1 || rig.statistics.filesDeleted != 0) return 2;
    return 0;
  });
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(dir.Exists("LOCKED/X.BAK"));
  EXPECT_EQ(dir.Mode("LOCKED/X.BAK"), 0640u);
}

TEST(CleanupRun, TwoRulesThatMatchOneFile) {
  TempDir dir;
  dir.File("ABC.BAK", "123");
  {
    RunRig rig(RigOptions{.root = dir.path()});
    rig.SetRules({{"*", "BAK", kConfirmAlways}, {"A*", "BAK", kConfirmAlways}});
    rig.console.Answers({Letter('n'), Letter('n'), key::kEnter});
    rig.run.RunCleanup(rig.Position('C'), RunMode::kDelete);
    EXPECT_EQ(rig.statistics.filesFound, 2);
    EXPECT_TRUE(dir.Exists("ABC.BAK"));
    EXPECT_EQ(rig.console.answersLeft(), 0u);
  }
  {
    RunRig rig(RigOptions{.root = dir.path()});
    rig.SetRules({{"*", "BAK", kConfirmNever}, {"A*", "BAK", kConfirmAlways}});
    std::string list;
    rig.console.Answer(key::kEnter, [&] { list = rig.Dump(); });
    rig.run.RunCleanup(rig.Position('C'), RunMode::kSearch);
    EXPECT_EQ(rig.statistics.filesFound, 2);
    EXPECT_TRUE(Contains(list, " 2 löschbare Dateien gefunden ")) << list;
  }
  RunRig rig(RigOptions{.root = dir.path()});
  rig.SetRules({{"*", "BAK", kConfirmAlways}, {"A*", "BAK", kConfirmAlways}});
  rig.console.Answers({Letter('j'), key::kEnter});
  rig.run.RunCleanup(rig.Position('C'), RunMode::kDelete);
  EXPECT_EQ(rig.statistics.filesFound, 1);
  EXPECT_EQ(rig.statistics.filesDeleted, 1);
  EXPECT_FALSE(dir.Exists("ABC.BAK"));
  EXPECT_EQ(rig.console.answersLeft(), 0u);
}

TEST(CleanupRun, AbortLeavesTheRestOfTheDriveAndTheFurtherDrives) {
  TempDir dir;
  TempDir second;
  dir.File("A.BAK");
  dir.File("B.BAK");
  dir.File("SUB/C.BAK");
  second.File("D.BAK");
  RunRig rig(RigOptions{.root = dir.path(), .extraDrives = {{'D', second.path()}}});
  rig.SetRules({{"*", "BAK", kConfirmAlways}});
  std::string report;
  rig.console.Answer(Letter('a'));
  rig.console.Answer(key::kEnter, [&] { report = rig.Dump(); });
  rig.run.RunCleanup(kAllDrivesRun, RunMode::kDelete);
  EXPECT_TRUE(rig.run.abortRequested());
  EXPECT_TRUE(dir.Exists("A.BAK"));
  EXPECT_TRUE(dir.Exists("B.BAK"));
  EXPECT_TRUE(dir.Exists("SUB/C.BAK"));
  EXPECT_TRUE(second.Exists("D.BAK"));
  EXPECT_EQ(rig.statistics.filesFound, 1);
  EXPECT_TRUE(Contains(report, "  A       .BAK·······nicht gelöscht")) << report;
  EXPECT_FALSE(Contains(report, "B       .BAK")) << report;
}

TEST(CleanupRun, AllDrivesRunCoversTheDrivesFromTheThirdOn) {
  TempDir dir;
  TempDir second;
  dir.File("A.BAK", "12");
  second.File("D.BAK", "1234");
  RunRig rig(RigOptions{.root = dir.path(), .extraDrives = {{'D', second.path()}}});
  ASSERT_EQ(rig.drives.count, 4);
  rig.SetRules({{"*", "BAK", kConfirmNever}});
  std::string report;
  rig.console.Answer(key::kEnter, [&] { report = rig.Dump(); });
  rig.run.RunCleanup(kAllDrivesRun, RunMode::kDelete);
  EXPECT_FALSE(dir.Exists("A.BAK"));
  EXPECT_FALSE(second.Exists("D.BAK"));
  EXPECT_EQ(rig.statistics.filesDeleted, 2);
  EXPECT_EQ(rig.statistics.bytesFreed, 6);
  // Two directories with matches: heading, result, blank line, heading, result.
  EXPECT_TRUE(Contains(report, "C:  ")) << report;
  EXPECT_TRUE(Contains(report, "D:  ")) << report;
}

// A program lying on none of the user's drives has a drive of its own for its files, but a run
// over all drives leaves it alone.
TEST(CleanupRun, AllDrivesRunLeavesTheProgramsOwnDriveAlone) {
  TempDir dir;
  TempDir program;
  dir.File("A.BAK");
  program.File("NOTES.BAK");
  RunRig rig(RigOptions{.root = dir.path(), .executable = program.File("veskaro")});
  ASSERT_EQ(rig.pc.dos().ProgramPath(), "D:\\VESKARO");
  ASSERT_EQ(rig.drives.count, 3);
  rig.SetRules({{"*", "BAK", kConfirmNever}});
  rig.console.Answer(key::kEnter);
  rig.run.RunCleanup(kAllDrivesRun, RunMode::kDelete);
  EXPECT_FALSE(dir.Exists("A.BAK"));
  EXPECT_TRUE(program.Exists("NOTES.BAK"));
  EXPECT_EQ(rig.statistics.filesFound, 1);
}

// A rule's extension means the file's own extension: an alias is a match of a rule with
// wildcards only where its host name is one too. Search runs list what delete runs delete.
TEST(CleanupRun, AliasesMatchRulesByTheirHostNames) {
  const char* kept[] = {"page.tmpl", "photo.bakery", "data.tmp_keep", "notes.backup"};
  const char* matching[] = {"report.docx.bak", "my file.bak", "nul.bak", "Plain.Tmp", "old.x.tmp"};
  const auto makeTree = [&](TempDir& dir) {
    for (const char* host : kept) dir.File(host);
    for (const char* host : matching) dir.File(host);
    dir.File("draft.tmpl");  // named by its alias DRAFT~1.TMP in a rule of its own
  };
  const auto setRules = [](RunRig& rig) {
    rig.SetRules({{"*", "BAK", kConfirmNever},
                  {"*", "TMP", kConfirmNever},
                  {"*", "BA?", kConfirmNever},
                  {"DRAFT~1", "TMP", kConfirmNever}});
  };
  const char* lines[] = {"  REPORT~1.BAK", "  MYFILE~1.BAK", "  NUL~1   .BAK",
                         "  PLAIN   .TMP", "  OLD~1   .TMP", "  DRAFT~1 .TMP"};
  TempDir dir;
  makeTree(dir);
  {
    RunRig rig(RigOptions{.root = dir.path()});
    setRules(rig);
    std::string list;
    rig.console.Answer(key::kEnter, [&] { list = rig.Dump(); });
    rig.run.RunCleanup(rig.Position('C'), RunMode::kSearch);
    // The .BAK files twice: by *.BAK and by *.BA?.
    EXPECT_EQ(rig.statistics.filesFound, 9);
    for (const char* line : lines) EXPECT_TRUE(Contains(list, line)) << line << "\n" << list;
    for (const char* line : {"PAGE~1", "PHOTO~1", "DATA~1", "NOTES~1"}) {
      EXPECT_FALSE(Contains(list, line)) << line << "\n" << list;
    }
  }
  RunRig rig(RigOptions{.root = dir.path()});
  setRules(rig);
  rig.console.Answer(key::kEnter);
  rig.run.RunCleanup(rig.Position('C'), RunMode::kDelete);
  EXPECT_EQ(rig.statistics.filesFound, 6);
  EXPECT_EQ(rig.statistics.filesDeleted, 6);
  for (const char* host : kept) EXPECT_TRUE(dir.Exists(host)) << host;
  for (const char* host : matching) EXPECT_FALSE(dir.Exists(host)) << host;
  EXPECT_FALSE(dir.Exists("draft.tmpl"));
}

// D is renamed away and a new D with a new X.BAK takes its name.
void SwapDirectoryD(TempDir& dir) {
  ASSERT_EQ(::rename(dir.Path("D").c_str(), dir.Path("MOVED").c_str()), 0);
  dir.File("D/X.BAK", "new");
}

// While the question about C:\D\X.BAK is open, the file's place may change. "Ja" deletes the
// file that was shown, from where it was shown, or nothing; a file that has vanished counts
// as deleted.
TEST(CleanupRun, WhatChangesWhileTheQuestionIsOpen) {
  struct Case {
    const char* what;
    void (*change)(TempDir& dir);
    bool deleted;
    std::vector<std::pair<const char*, const char*>> left;  // host file, content
  };
  const Case cases[] = {
      {"the directory swapped for a new one with a new file",
       SwapDirectoryD,
       false,
       {{"MOVED/X.BAK", "shown"}, {"D/X.BAK", "new"}}},
      {"the same, answered after a while",
       [](TempDir& dir) {
         SwapDirectoryD(dir);
         ::usleep(150 * 1000);  // longer than the DOS layer trusts an entered directory unasked
       },
       false,
       {{"MOVED/X.BAK", "shown"}, {"D/X.BAK", "new"}}},
      {"a symlink in the directory's place",
       [](TempDir& dir) {
         ASSERT_EQ(::rename(dir.Path("D").c_str(), dir.Path("MOVED").c_str()), 0);
         dir.Symlink("D", "MOVED");
       },
       false,
       {{"MOVED/X.BAK", "shown"}}},
      {"the file deleted meanwhile",
       [](TempDir& dir) { ::unlink(dir.Path("D/X.BAK").c_str()); },
       true,
       {}},
  };
  for (const Case& c : cases) {
    TempDir dir;
    dir.File("D/X.BAK", "shown");
    RunRig rig(RigOptions{.root = dir.path()});
    rig.SetRules({{"*", "BAK", kConfirmAlways}});
    std::string question;
    std::string report;
    rig.console.Answer(Letter('j'), [&] {
      question = rig.Dump();
      c.change(dir);
    });
    rig.console.Answer(key::kEnter, [&] { report = rig.Dump(); });
    rig.run.RunCleanup(rig.Position('C'), RunMode::kDelete);
    EXPECT_TRUE(Contains(question, "    Datei : C:\\D\\X.BAK")) << c.what << "\n" << question;
    EXPECT_EQ(rig.statistics.filesDeleted, c.deleted ? 1 : 0) << c.what;
    EXPECT_TRUE(Contains(report, c.deleted ? "  X       .BAK·············gelöscht"
                                           : "  X       .BAK······nicht löschbar!"))
        << c.what << "\n"
        << report;
    for (const auto& [host, content] : c.left) EXPECT_EQ(dir.Read(host), content) << c.what;
  }
}

TEST(CleanupRun, InterruptionQuestionInDeleteAndSearchRuns) {
  struct Case {
    RunMode mode;
    const char* line;
    const char* button;
  };
  for (const Case& c :
       {Case{RunMode::kDelete, "Löschvorgang wurde unterbrochen!", "Löschen beenden"},
        Case{RunMode::kSearch, "Suchvorgang wurde unterbrochen!", "Suchen beenden"}}) {
    TempDir dir;
    dir.File("A/X.BAK");
    dir.File("B/Y.BAK");
    dir.File("C/Z.BAK");
    {
      // "Weiter" goes on where the run stopped.
      RunRig rig(RigOptions{.root = dir.path()});
      rig.SetRules({{"*", "BAK", kConfirmNever}});
      std::string question;
      rig.console.InterruptWhen([&] { return rig.Shows("Laufwerk C:"); });
      rig.console.Answer(Letter('w'), [&] { question = rig.Dump(); });
      rig.console.Answer(key::kEnter);
      rig.run.RunCleanup(rig.Position('C'), c.mode);
      EXPECT_TRUE(Contains(question, c.line)) << question;
      EXPECT_TRUE(Contains(question, c.button)) << question;
      EXPECT_TRUE(Contains(question, "  Weiter  ")) << question;
      EXPECT_EQ(rig.statistics.filesFound, 3);
      EXPECT_FALSE(rig.run.abortRequested());
    }
    if (c.mode == RunMode::kDelete) continue;
    // "beenden" ends the run: the search stops after the directory it was in.
    RunRig rig(RigOptions{.root = dir.path()});
    rig.SetRules({{"*", "BAK", kConfirmNever}});
    rig.console.InterruptWhen([&] { return rig.statistics.filesFound == 1; });
    rig.console.Answers({Letter('s'), key::kEnter});
    rig.run.RunCleanup(rig.Position('C'), c.mode);
    EXPECT_TRUE(rig.run.abortRequested());
    EXPECT_EQ(rig.statistics.filesFound, 1);
  }
}

TEST(CleanupRun, AMouseClickInterruptsToo) {
  TempDir dir;
  dir.File("A/X.BAK");
  RunRig rig(RigOptions{.root = dir.path()});
  rig.SetRules({{"*", "BAK", kConfirmNever}});
  rig.console.inner.Click(1, 1);
  std::string question;
  rig.console.Answer(Letter('l'), [&] { question = rig.Dump(); });
  rig.console.Answer(key::kEnter);
  rig.run.RunCleanup(rig.Position('C'), RunMode::kDelete);
  EXPECT_TRUE(Contains(question, "Löschvorgang wurde unterbrochen!")) << question;
  EXPECT_TRUE(rig.run.abortRequested());
  EXPECT_TRUE(dir.Exists("A/X.BAK"));
}

TEST(CleanupRun, EndingADeleteRunAtAFileLeavesThatFile) {
  TempDir dir;
  dir.File("A.BAK");
  dir.File("B.BAK");
  RunRig rig(RigOptions{.root = dir.path()});
  rig.SetRules({{"*", "BAK", kConfirmNever}});
  // The question comes at the look for input right before B.BAK; the file then ended on is
  // neither handed on nor counted, so counters and report agree.
  rig.console.InterruptWhen([&] { return rig.statistics.filesDeleted == 1; });
  std::string report;
  rig.console.Answer(Letter('l'));
  rig.console.Answer(key::kEnter, [&] { report = rig.Dump(); });
  rig.run.RunCleanup(rig.Position('C'), RunMode::kDelete);
  EXPECT_FALSE(dir.Exists("A.BAK"));
  EXPECT_TRUE(dir.Exists("B.BAK"));
  EXPECT_EQ(rig.statistics.filesFound, 1);
  EXPECT_EQ(rig.statistics.filesDeleted, 1);
  EXPECT_EQ(rig.statistics.bytesFound, rig.statistics.bytesFreed);
  EXPECT_TRUE(Contains(report, "  A       .BAK·············gelöscht")) << report;
  EXPECT_FALSE(Contains(report, "  B       .BAK")) << report;
}

TEST(CleanupRun, NothingFound) {
  TempDir dir;
  dir.File("A.TXT");
  {
    RunRig rig(RigOptions{.root = dir.path()});
    std::string notice;
    rig.console.Answer(key::kEnter, [&] { notice = rig.Dump(); });
    rig.run.RunCleanup(rig.Position('C'), RunMode::kDelete);
    EXPECT_TRUE(Contains(notice, "Keine Datei gefunden")) << notice;
    EXPECT_FALSE(Contains(notice, "Erstelle Report")) << notice;
  }
  // Unattended: nothing at all is shown, and nothing waits.
  RunRig rig(RigOptions{.root = dir.path(), .unattended = true});
  rig.statistics.filesFound = 9;
  rig.run.RunCleanup(rig.Position('C'), RunMode::kDelete);
  EXPECT_EQ(rig.statistics.filesFound, 0);
  EXPECT_EQ(rig.statistics.bytesFound, 0);
  EXPECT_EQ(rig.statistics.filesDeleted, 0);
  EXPECT_EQ(rig.statistics.bytesFreed, 0);
}

TEST(CleanupRun, UnattendedRunAsksButCollectsNoLines) {
  TempDir dir;
  dir.File("A.BAK");
  dir.File("B.TMP");
  RunRig rig(RigOptions{.root = dir.path(), .unattended = true});
  rig.SetRules({{"*", "BAK", kConfirmAlways}, {"*", "TMP", kConfirmNever}});
  rig.console.Answer(Letter('j'));
  rig.run.RunCleanup(rig.Position('C'), RunMode::kDelete);
  EXPECT_FALSE(dir.Exists("A.BAK"));
  EXPECT_FALSE(dir.Exists("B.TMP"));
  EXPECT_EQ(rig.statistics.filesDeleted, 2);
  EXPECT_FALSE(rig.run.foundFileList().open());
  EXPECT_EQ(rig.console.answersLeft(), 0u);
}

// Without a terminal every question reads Esc: the asking rule's file stays.
TEST(CleanupRun, BatchRunDeletesNothingItWouldHaveToAskFor) {
  TempDir dir;
  dir.File("A.BAK");
  dir.File("B.TMP");
  std::FILE* sink = std::tmpfile();
  host::BatchConsole console(pc::Adapter::kVga, sink);
  dos::Config config;
  config.drives = dos::DriveMapWith({{'C', dir.path()}});
  config.hostExecutable = dir.path() + "/VESKARO.EXE";
  config.hostWorkingDirectory = dir.path();
  pc::Pc pc(console, config, {});
  tk::Screen screen(pc);
  screen::ScreenFont font(screen);
  screen::WindowKit kit(screen, font);
  config::SettingsRecord settings;
  config::InstallDefaultSettings(settings);
  settings.ext[1].Assign("TMP");
  settings.confirm[1] = kConfirmNever;
  RunStatistics statistics;
  const util::DriveTable drives = util::BuildDriveTable(pc.dos());
  CleanupRun run(RunEnvironment{kit, settings, statistics, drives, true});
  run.RunCleanup(drives.PositionOf('C'), RunMode::kDelete);
  EXPECT_TRUE(dir.Exists("A.BAK"));
  EXPECT_FALSE(dir.Exists("B.TMP"));
  EXPECT_EQ(statistics.filesFound, 2);
  EXPECT_EQ(statistics.filesDeleted, 1);
  std::fclose(sink);
}

}  // namespace
}  // namespace vk::run
