// The texts of the run records: the journal's lines and their reading, the rotation of the
// journals, the log's lines and how paths show in them.
#include "host/run_journal.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ctime>
#include <string>

#include "host/journal_format.h"
#include "host/printable_path.h"
#include "host/run_log.h"
#include "support/temp_dir.h"

namespace vk::host {
namespace {

using ::testing::ElementsAre;
using vk::test::TempDir;

dos::Removal Trashed(const std::string& path, const std::string& name) {
  dos::Removal r;
  r.dosPath = "C:\\X";
  r.hostPath = path;
  r.size = 1234567890123;
  r.mtimeSec = 1700000000;
  r.mtimeNsec = 5;
  r.id = {2049, 77, 1700000000000000005};
  r.dirId = {2049, 12, 0};
  r.trashed = true;
  r.trashFolder = "/home/u/.local/share/Trash";
  r.trashName = name;
  return r;
}

// A run's lines encode each directory once; they are the same lines as those made one by one.
TEST(JournalFormat, LinesOfOneDirectoryAfterAnotherAreTheSameAsAlone) {
  EncodedDirectory last;
  for (const char* path : {"/srv/a b/x.bak", "/srv/a b/\xC3\xA4.bak", "/srv/c/z.bak",
                           "/srv/a b/w%.bak", "/srv/a b/sub/", "/top.bak", "plain.bak"}) {
    dos::Removal removal = Trashed(path, "");
    removal.trashed = false;
    EXPECT_EQ(JournalLine(removal, last), JournalLine(removal)) << path;
  }
}

TEST(JournalFormat, LinesAreReadBackAsTheyWereWritten) {
  dos::Removal deleted = Trashed("/srv/plain.tmp", "");
  deleted.trashed = false;
  const std::string text = JournalHeader("2026-12-03T03:00:00", true) +
                           JournalLine(Trashed("/srv/a b/\xC3\xA4\n%.bak", "\xC3\xA4\n%.2.bak")) +
                           "a line of a later format\n" + JournalLine(deleted) +
                           RestoredLine("/home/u/.local/share/Trash", "\xC3\xA4\n%.2.bak") +
                           "trashed 1 2.3 4";  // the line in flight when the run was cut off
  EXPECT_EQ(JournalLine(deleted),
            "deleted 1234567890123 1700000000.000000005 2049:77:1700000000000000005 2049:12:0 "
            "/srv/plain.tmp\n");
  Journal journal;
  ASSERT_TRUE(ParseJournal(text, journal));
  EXPECT_EQ(journal.started, "2026-12-03T03:00:00");
  EXPECT_TRUE(journal.trash);
  ASSERT_EQ(journal.entries.size(), 2u);
  const JournalEntry& e = journal.entries[0];
  EXPECT_TRUE(e.trashed);
  EXPECT_EQ(e.size, 1234567890123u);
  EXPECT_EQ(e.mtimeSec, 1700000000);
  EXPECT_EQ(e.mtimeNsec, 5u);
  EXPECT_TRUE(e.id.SameAs({2049, 77, 1700000000000000005}));
  EXPECT_FALSE(e.id.SameAs({2049, 77, 1700000000000000006}));
  EXPECT_TRUE(e.dirId.SameAs({2049, 12, 0}));
  EXPECT_EQ(e.path, "/srv/a b/\xC3\xA4\n%.bak");
  EXPECT_EQ(e.folder, "/home/u/.local/share/Trash");
  EXPECT_EQ(e.name, "\xC3\xA4\n%.2.bak");
  EXPECT_TRUE(journal.Restored(e));
  EXPECT_FALSE(journal.entries[1].trashed);
  EXPECT_EQ(journal.entries[1].path, "/srv/plain.tmp");
  EXPECT_FALSE(journal.Restored(journal.entries[1]));

  EXPECT_TRUE(ParseJournal(JournalHeader("2026-01-01T00:00:00", false), journal));
  EXPECT_FALSE(journal.trash);
  EXPECT_TRUE(journal.entries.empty());
  EXPECT_FALSE(ParseJournal("", journal));
  EXPECT_FALSE(ParseJournal("veskaro-journal 1 started=2026", journal)) << "no whole line";
  EXPECT_FALSE(ParseJournal("some other file\n", journal));
}

TEST(RunJournal, EachRunBeginsANewJournalAndTheLastTenAreKept) {
  TempDir state;
  const std::string folder = state.Path("deep/veskaro");  // made when first needed
  RunJournal journal(folder);
  EXPECT_FALSE(journal.open());
  for (int run = 1; run <= 12; ++run) {
    ASSERT_TRUE(journal.Begin("2026-01-01T00:00:" + std::to_string(10 + run), run % 2 == 0));
    ASSERT_TRUE(journal.Append(Trashed("/run" + std::to_string(run), "n")));
  }
  EXPECT_EQ(state.Mode("deep/veskaro"), 0700u);
  EXPECT_EQ(RunJournal::LastIn(folder), folder + "/journal");
  Journal last;
  ASSERT_TRUE(ParseJournal(state.Read("deep/veskaro/journal"), last));
  EXPECT_EQ(last.started, "2026-01-01T00:00:22");
  EXPECT_TRUE(last.trash);
  ASSERT_EQ(last.entries.size(), 1u);
  EXPECT_EQ(last.entries[0].path, "/run12");
  EXPECT_EQ(state.Mode("deep/veskaro/journal"), 0600u);
  for (int n = 1; n <= 9; ++n) {
    Journal older;
    ASSERT_TRUE(ParseJournal(state.Read("deep/veskaro/journal." + std::to_string(n)), older)) << n;
    EXPECT_EQ(older.entries[0].path, "/run" + std::to_string(12 - n)) << n;
  }
  EXPECT_FALSE(state.Exists("deep/veskaro/journal.10"));
  EXPECT_TRUE(AppendToJournal(folder + "/journal", RestoredLine("/f", "n")));
  EXPECT_FALSE(AppendToJournal(folder + "/missing", RestoredLine("/f", "n")));
}

TEST(RunJournal, AFolderThatCannotBeMadeMeansNoJournal) {
  TempDir state;
  state.File("file", "in the way");
  RunJournal journal(state.Path("file/veskaro"));
  EXPECT_FALSE(journal.Begin("2026-01-01T00:00:00", true));
  EXPECT_FALSE(journal.open());
  EXPECT_FALSE(journal.Append(Trashed("/a", "a")));
}

TEST(RunLog, LinesHoldTimeOutcomeSizeAndAPrintablePath) {
  const struct {
    const char* path;
    const char* shown;
  } paths[] = {
      {"/srv/a b.bak", "/srv/a b.bak"},
      {"/srv/B\xC3\xA4r.bak", "/srv/B\xC3\xA4r.bak"},
      {"/srv/\xE2\x82\xAC\xF0\x9F\x98\x80.tmp", "/srv/\xE2\x82\xAC\xF0\x9F\x98\x80.tmp"},
      {"/srv/tab\tline\nend", "/srv/tab\\x09line\\x0aend"},
      {"/srv/back\\slash", "/srv/back\\\\slash"},
      {"/srv/latin1-\xE4.bak", "/srv/latin1-\\xe4.bak"},
      {"/srv/c1-\xC2\x85-del\x7F", "/srv/c1-\\xc2\\x85-del\\x7f"},
      {"/srv/overlong-\xC0\xAF-\xE0\x80\xAF", "/srv/overlong-\\xc0\\xaf-\\xe0\\x80\\xaf"},
      {"/srv/surrogate-\xED\xA0\x80", "/srv/surrogate-\\xed\\xa0\\x80"},
      {"/srv/cut-\xE2\x82", "/srv/cut-\\xe2\\x82"},
  };
  for (const auto& p : paths) EXPECT_EQ(PrintablePath(p.path), p.shown) << p.shown;

  struct tm local {};
  local.tm_year = 2026 - 1900;
  local.tm_mon = 11;
  local.tm_mday = 3;
  local.tm_hour = 3;
  local.tm_min = 0;
  local.tm_sec = 1;
  local.tm_isdst = -1;
  const std::time_t when = std::mktime(&local);
  EXPECT_EQ(LogLine(when, "not deletable", 1234, "/srv/a\nb"),
            "2026-12-03T03:00:01\tnot deletable\t1234\t/srv/a\\x0ab");

  // To a file, appended to.
  TempDir dir;
  dir.File("run.log", "an older line\n");
  ErrorLines errors(-1);
  std::string reason;
  std::unique_ptr<RunLog> log = RunLog::Open(dir.Path("run.log"), errors, reason);
  ASSERT_NE(log, nullptr) << reason;
  log->Write(when, "trashed", 5, "/x");
  EXPECT_EQ(dir.Read("run.log"), "an older line\n2026-12-03T03:00:01\ttrashed\t5\t/x\n");
  EXPECT_EQ(RunLog::Open(dir.Path("missing/run.log"), errors, reason), nullptr);
  EXPECT_NE(reason.find("missing/run.log"), std::string::npos) << reason;
}

TEST(ErrorLines, HeldLinesWaitUntilReleased) {
  TempDir dir;
  const std::string path = dir.File("err.txt");
  std::FILE* file = std::fopen(path.c_str(), "a");
  ASSERT_NE(file, nullptr);
  ErrorLines lines(fileno(file));
  lines.Write("at once");
  lines.Hold();
  lines.Write("held 1");
  lines.Write("held 2");
  EXPECT_EQ(dir.Read("err.txt"), "at once\n");
  lines.Release();
  lines.Write("after");
  EXPECT_EQ(dir.Read("err.txt"), "at once\nheld 1\nheld 2\nafter\n");
  std::fclose(file);
}

}  // namespace
}  // namespace vk::host
