// The texts of the run records: the journal's lines and their reading, the rotation of the
// journals, the log's lines and how paths show in them.
#include "host/records/run_journal.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <functional>
#include <memory>
#include <string>

#include "host/records/journal_folder.h"
#include "host/records/journal_format.h"
#include "host/records/printable_path.h"
#include "host/records/run_log.h"
#include "support/temp_dir.h"

namespace vk::host {
namespace {

using ::testing::ElementsAre;
using vk::test::TempDir;

// A removal whose values are hard to carry through text: the size needs more than 32 bits, the
// third number of the id is too large for a double to hold exactly, and the 5 nanoseconds need
// leading zeros when written as a fraction.
hostfs::Removal Trashed(const std::string& path, const std::string& name) {
  hostfs::Removal r;
  r.label = "C:\\X";
  r.hostPath = path;
  r.driveRoot = "/srv";
  r.driveLetter = 'C';
  r.size = 1234567890123;
  r.mtimeSec = 1700000000;
  r.mtimeNsec = 5;
  r.id = {2049, 77, 1700000000000000005};
  r.dirId = {2049, 12, 0};
  r.trashFolder = "/home/u/.local/share/Trash";
  r.trashName = name;
  return r;
}

// The empty trash folder is what turns the record into a "deleted" line; such a line ends with the
// path and has no trash folder or name.
hostfs::Removal Deleted(const std::string& path) {
  hostfs::Removal r = Trashed(path, "");
  r.trashFolder.clear();
  return r;
}

// A run's lines encode each directory once; they are the same lines as those made one by one.
TEST(JournalFormat, LinesOfOneDirectoryAfterAnotherAreTheSameAsAlone) {
  // The same object serves the whole loop, so a stale directory would show as a wrong line. The
  // paths stay in one directory, leave it and come back, and end with a trailing slash, a file in
  // the root and a name without a directory.
  EncodedDirectory last;
  for (const char* path : {"/srv/a b/x.bak", "/srv/a b/\xC3\xA4.bak", "/srv/c/z.bak",
                           "/srv/a b/w%.bak", "/srv/a b/sub/", "/top.bak", "plain.bak"}) {
    EXPECT_EQ(JournalLine(Deleted(path), last), JournalLine(Deleted(path))) << path;
  }
}

TEST(JournalFormat, LinesAreReadBackAsTheyWereWritten) {
  // Two trashed files and a deleted one, with an unknown line between them. The failed and
  // restored lines name a trash folder and a name in it, which is how they find the entry they
  // belong to.
  const std::string text =
      JournalHeader("2026-12-03T03:00:00", true, {"run-3-20261203T030000-17"}) +
      JournalLine(Trashed("/srv/a b/\xC3\xA4\n%.bak", "\xC3\xA4\n%.2.bak")) +
      "a line of a later format\n" + JournalLine(Deleted("/srv/plain.tmp")) +
      JournalLine(Trashed("/srv/x.bak", "x.bak")) +
      FailedLine("/home/u/.local/share/Trash", "x.bak") +
      RestoredLine("/home/u/.local/share/Trash", "\xC3\xA4\n%.2.bak") + EndedLine() +
      "trashing 1 2.3 4";  // the line in flight when the run was cut off
  // The fields are the size, the time with nine digits of nanoseconds, the ids of the file and of
  // its directory, the drive letter with its root, and the path.
  EXPECT_EQ(JournalLine(Deleted("/srv/plain.tmp")),
            "deleted 1234567890123 1700000000.000000005 2049:77:1700000000000000005 2049:12:0 "
            "C:/srv /srv/plain.tmp\n");
  Journal journal;
  ASSERT_TRUE(ParseJournal(text, journal));
  EXPECT_EQ(journal.version, 2);
  EXPECT_EQ(journal.started, "2026-12-03T03:00:00");
  EXPECT_TRUE(journal.trash);
  EXPECT_TRUE(journal.ended);
  EXPECT_THAT(journal.with, ElementsAre("run-3-20261203T030000-17"));
  // Neither the unknown line nor the cut-off last one makes an entry, and neither makes the
  // reading fail.
  ASSERT_EQ(journal.entries.size(), 3u);
  const JournalEntry& e = journal.entries[0];
  EXPECT_TRUE(e.trashed);
  EXPECT_EQ(e.malformed, "");
  EXPECT_EQ(e.size, 1234567890123u);
  EXPECT_EQ(e.mtimeSec, 1700000000);
  EXPECT_EQ(e.mtimeNsec, 5u);
  EXPECT_TRUE(e.id.SameAs({2049, 77, 1700000000000000005}));
  // One more in the last digit must count as another file; a comparison by way of a double would
  // miss it.
  EXPECT_FALSE(e.id.SameAs({2049, 77, 1700000000000000006}));
  EXPECT_TRUE(e.dirId.SameAs({2049, 12, 0}));
  EXPECT_EQ(e.driveLetter, 'C');
  EXPECT_EQ(e.driveRoot, "/srv");
  // The newline and the percent sign would break a line-based format if they were written raw, so
  // they have to survive the encoding and the decoding.
  EXPECT_EQ(e.path, "/srv/a b/\xC3\xA4\n%.bak");
  EXPECT_EQ(e.folder, "/home/u/.local/share/Trash");
  EXPECT_EQ(e.name, "\xC3\xA4\n%.2.bak");
  // The restored line carries the name of this entry and the failed line that of the third, so
  // each mark must land on its own entry and leave the other alone.
  EXPECT_TRUE(e.restored);
  EXPECT_FALSE(e.failed);
  EXPECT_FALSE(journal.entries[1].trashed);
  EXPECT_EQ(journal.entries[1].path, "/srv/plain.tmp");
  EXPECT_TRUE(journal.entries[2].failed);
  EXPECT_FALSE(journal.entries[2].restored);

  // The journal object still holds the previous result. A new reading has to reset it, or the old
  // entries and the trash and ended marks would show here.
  EXPECT_TRUE(ParseJournal(JournalHeader("2026-01-01T00:00:00", false, {}), journal));
  EXPECT_FALSE(journal.trash);
  EXPECT_FALSE(journal.ended);
  EXPECT_TRUE(journal.entries.empty());
  EXPECT_FALSE(ParseJournal("", journal));
  EXPECT_FALSE(ParseJournal("veskaro-journal 2 started=2026", journal)) << "no whole line";
  EXPECT_FALSE(ParseJournal("some other file\n", journal));
  // An older version's journal tells its version and nothing else.
  ASSERT_TRUE(
      ParseJournal("veskaro-journal 1 started=2026-01-01T00:00:00 trash=yes\n"
                   "trashed 1 2.000000003 1:2:0 1:3:0 /a /T a\n",
                   journal));
  EXPECT_EQ(journal.version, 1);
  EXPECT_TRUE(journal.entries.empty());
}

// A line that cannot be taken as it stands is kept, with the reason, for --undo to say so.
TEST(JournalFormat, MalformedLinesAreKeptWithTheirReason) {
  // The first five fields of a sound line. The drive, the path, the trash folder and the name
  // follow, nine fields in all, so the case that stops after /T has 8.
  const std::string ids = "trashing 1 2.000000003 1:2:0 1:3:0 ";
  const struct {
    // An encoded slash or NUL byte is refused in a path or name: %2F would decode to a separator
    // that the written text does not show as one, and %00 would end the name early in a system
    // call.
    std::string line;
    std::string why;  // the start of the reason
  } lines[] = {
      {ids + "C:/srv /srv/a%00b.bak /T a.bak", "its path cannot be read"},
      {ids + "C:/srv /srv%2Fetc/passwd /T a.bak", "its path cannot be read"},
      {ids + "C:/srv /srv/a.bak /T a%2F..%2Fb", "its trash folder or name cannot be read"},
      {ids + "C:/srv /srv/a.bak /T a%00", "its trash folder or name cannot be read"},
      {ids + "C:/srv /srv/a.bak /T", "the line has 8 fields"},
      {ids + "/srv /srv/a.bak /T a", "its drive cannot be read"},
      {"trashing x 2.000000003 1:2:0 1:3:0 C:/srv /srv/a.bak /T a", "its size, time or"},
  };
  for (const auto& l : lines) {
    Journal journal;
    // One bad line does not spoil the journal: the reading succeeds and the entry carries the
    // reason in malformed.
    ASSERT_TRUE(
        ParseJournal(JournalHeader("2026-01-01T00:00:00", true, {}) + l.line + "\n", journal));
    ASSERT_EQ(journal.entries.size(), 1u) << l.line;
    EXPECT_THAT(journal.entries[0].malformed, ::testing::StartsWith(l.why)) << l.line;
  }
}

// The journals of the runs one after another: the last ten are kept, never a run's that is
// still going, and the older version's journals go first.
TEST(RunJournal, EachRunBeginsAJournalOfItsOwnAndTheLastTenAreKept) {
  TempDir state;
  const std::string folder = state.Path("deep/veskaro");  // made when first needed
  // This journal is begun and not ended, so it stays live while the twelve runs below come and go.
  RunJournal going(folder, "");
  std::string why;
  ASSERT_TRUE(going.Begin("2026-01-01T00:00:00", true, why)) << why;
  EXPECT_EQ(state.Mode("deep/veskaro"), 0700u);
  // Journals under the older version's names, without a run number. They have to be gone at the
  // end, as the count of eleven shows too.
  state.File("deep/veskaro/journal", "veskaro-journal 1 started=2025\n");
  state.File("deep/veskaro/journal.1", "veskaro-journal 1 started=2025\n");
  RunJournal journal(folder, "");
  EXPECT_FALSE(journal.open());
  // One object begins and ends twelve journals in turn. Run 1 starts at second 11 and run 12 at
  // second 22, and the even runs use the trash.
  for (int run = 1; run <= 12; ++run) {
    ASSERT_TRUE(journal.Begin("2026-01-01T00:00:" + std::to_string(10 + run), run % 2 == 0, why))
        << why;
    ASSERT_TRUE(journal.Append(Deleted("/srv/run" + std::to_string(run))));
    journal.End();
  }
  JournalFolder journals;
  ASSERT_EQ(journals.Open(folder, false, ::geteuid(), why), 0) << why;
  const std::vector<JournalFolder::Entry> kept = journals.List();
  // The run still going, then the last ten.
  ASSERT_EQ(kept.size(), 11u);
  EXPECT_EQ(kept[0].name, going.name());
  EXPECT_TRUE(journals.Live(going.name()));
  // The journal still going took number 1, so run 3 of the loop has number 4 and second 13. Runs 1
  // and 2 of the loop were dropped, which leaves runs 3 to 12.
  EXPECT_THAT(kept[1].name, ::testing::StartsWith("run-4-20260101T000013-"));
  EXPECT_EQ(kept.back().name, journal.name());
  EXPECT_FALSE(journals.Live(journal.name()));
  Journal last;
  ASSERT_TRUE(ParseJournal(state.Read("deep/veskaro/" + journal.name()), last));
  EXPECT_EQ(last.started, "2026-01-01T00:00:22");
  EXPECT_TRUE(last.trash);
  EXPECT_TRUE(last.ended);
  // The last run's header names the run that was still going when it began; the eleven ended
  // before it are not listed.
  EXPECT_THAT(last.with, ElementsAre(going.name()));
  ASSERT_EQ(last.entries.size(), 1u);
  EXPECT_EQ(last.entries[0].path, "/srv/run12");
  EXPECT_EQ(state.Mode("deep/veskaro/" + journal.name()), 0600u);
  EXPECT_FALSE(state.Exists("deep/veskaro/journal"));
}

TEST(RunJournal, AFolderThatCannotBeMadeOrIsNotTheUsersAloneMeansNoJournal) {
  TempDir state;
  state.File("file", "in the way");
  state.Dir("open");
  state.Chmod("open", 0777);
  state.Dir("real");
  state.Symlink("link", state.Path("real"));
  // In turn, a regular file stands where a parent folder is needed, the folder's mode lets others
  // write, and the folder is reached through a link, although the link's target is a proper
  // folder.
  const struct {
    const char* folder;
    const char* why;
  } cases[] = {
      {"file/veskaro", "cannot make the journal folder"},
      {"open", "may be written by others (mode 0777)"},
      {"link", "is a symbolic link"},
  };
  for (const auto& c : cases) {
    RunJournal journal(state.Path(c.folder), "");
    std::string why;
    EXPECT_FALSE(journal.Begin("2026-01-01T00:00:00", true, why)) << c.folder;
    EXPECT_THAT(why, ::testing::HasSubstr(c.why)) << c.folder;
    EXPECT_FALSE(journal.open());
    // Without an open journal Append reports failure, so a caller can tell that the removal was
    // not recorded.
    EXPECT_FALSE(journal.Append(Trashed("/a", "a")));
  }
}

TEST(RunLog, LinesHoldTimeOutcomeSizeAndAPrintablePath) {
  // Valid UTF-8 passes unchanged. Control characters and bytes that are not valid UTF-8 become \x
  // and two hex digits, byte by byte, so U+0085 shows as \xc2\x85. A backslash is doubled, so that
  // a real one cannot be taken for the start of an escape.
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

  // The time is built from local fields, so the expected text is the same in every time zone.
  // Months count from 0, so 11 is December, and the -1 lets mktime find out about daylight saving.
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
  // The reason has to name the target that could not be opened.
  EXPECT_NE(reason.find("missing/run.log"), std::string::npos) << reason;
}

// The targets --log is refused for, and those it takes: a run as root from cron may be handed
// a path another user prepared.
TEST(RunLog, IsOpenedAsACarefulDaemonOpensOne) {
  // Giving a file to another user with chown takes root, so three of the cases are skipped
  // otherwise.
  const bool root = ::geteuid() == 0;
  struct Case {
    const char* what;
    std::function<std::string(TempDir& dir)> prepare;  // the target
    std::string why;  // what the reason says; empty: taken; "*": refused, whatever the reason
    bool needsRoot = false;
  };
  const Case cases[] = {
      {"a new file", [](TempDir& dir) { return dir.Path("new.log"); }, ""},
      {"a file of the user's", [](TempDir& dir) { return dir.File("old.log", "older\n"); }, ""},
      {"a symlink to a file of the user's",
       [](TempDir& dir) {
         dir.File("victim", "precious\n");
         return dir.Symlink("link.log", dir.Path("victim"));
       },
       "is a symbolic link"},
      {"a symlink to nowhere",
       [](TempDir& dir) { return dir.Symlink("dangling.log", dir.Path("made-through-it")); },
       "is a symbolic link"},
      {"a second name of another file",
       [](TempDir& dir) {
         dir.File("victim", "precious\n");
         // A hard link is a regular file of the user's own, so only its link count tells that
         // writing here would change the victim too.
         EXPECT_EQ(::link(dir.Path("victim").c_str(), dir.Path("hard.log").c_str()), 0);
         return dir.Path("hard.log");
       },
       "it has other names (hard links)"},
      {"another user's file",
       [](TempDir& dir) {
         const std::string path = dir.File("theirs.log", "theirs\n");
         EXPECT_EQ(::chown(path.c_str(), 65534, 65534), 0);
         return path;
       },
       "it belongs to another user (uid 65534)", true},
      {"another user's file in a sticky folder open to all",
       [](TempDir& dir) {
         dir.Dir("tmp");
         dir.Chmod("tmp", 01777);
         const std::string path = dir.File("tmp/veskaro.log", "theirs\n");
         EXPECT_EQ(::chown(path.c_str(), 65534, 65534), 0);
         return path;
       },
       "*", true},  // the kernel may refuse such a file first (protected_regular)
      {"a device", [](TempDir&) { return std::string("/dev/full"); },
       "it is no regular file, terminal or pipe"},
      {"a folder", [](TempDir& dir) { return dir.Dir("folder"); }, "is a folder"},
      {"a pipe nobody reads", [](TempDir& dir) { return dir.Fifo("pipe"); },
       "is a pipe that nobody reads"},
      {"another user's pipe",
       [](TempDir& dir) {
         const std::string path = dir.Fifo("pipe");
         EXPECT_EQ(::chown(path.c_str(), 65534, 65534), 0);
         return path;
       },
       "*", true},  // nobody reads it, or it belongs to another user: refused either way
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.needsRoot && !root) continue;
    TempDir dir;
    const std::string target = c.prepare(dir);
    ErrorLines errors(-1);
    std::string reason;
    std::unique_ptr<RunLog> log = RunLog::Open(target, errors, reason);
    if (c.why.empty()) {
      ASSERT_NE(log, nullptr) << reason;
      // Opening alone is not enough: a line is written and read back from the file the target
      // names.
      ASSERT_TRUE(log->Write(0, "kept", 1, "/x"));
      // Read takes a path relative to the folder, so the folder's own path and the slash after it
      // are cut off the target.
      EXPECT_THAT(dir.Read(target.substr(dir.path().size() + 1)), ::testing::EndsWith("\t/x\n"));
      if (std::string(c.what) == "a new file") {
        EXPECT_EQ(dir.Mode("new.log"), 0600u);
      }
      continue;
    }
    EXPECT_EQ(log, nullptr);
    EXPECT_THAT(reason, ::testing::HasSubstr("--log: '" + target + "'"));
    if (c.why != "*") {
      EXPECT_THAT(reason, ::testing::HasSubstr(c.why));
    }
    // Opening the dangling link with creation allowed would have made this file, so its absence
    // shows that the link was not followed. The checks below likewise prove that a refusal left
    // the contents as they were.
    EXPECT_FALSE(dir.Exists("made-through-it"));
    if (dir.Exists("victim")) {
      EXPECT_EQ(dir.Read("victim"), "precious\n");
    }
    if (dir.Exists("tmp/veskaro.log")) {
      EXPECT_EQ(dir.Read("tmp/veskaro.log"), "theirs\n");
    }
  }
}

// A descriptor handed over as such is taken as it is.
TEST(RunLog, ADescriptorHandedOverIsTaken) {
  int pipeFds[2];
  ASSERT_EQ(::pipe(pipeFds), 0);
  ErrorLines errors(-1);
  std::string reason;
  std::unique_ptr<RunLog> log =
      RunLog::Open("/dev/fd/" + std::to_string(pipeFds[1]), errors, reason);
  ASSERT_NE(log, nullptr) << reason;
  ASSERT_TRUE(log->Write(0, "kept", 1, "/x"));
  // The buffer starts as zeros and one byte is held back from the read, so the text is terminated
  // however much arrives.
  char buffer[256] = {};
  ASSERT_GT(::read(pipeFds[0], buffer, sizeof buffer - 1), 0);
  EXPECT_THAT(std::string(buffer), ::testing::EndsWith("\tkept\t1\t/x\n"));
  // The read end is an open descriptor too, but a log needs one it can write to.
  EXPECT_EQ(RunLog::Open("/dev/fd/" + std::to_string(pipeFds[0]), errors, reason), nullptr);
  EXPECT_THAT(reason, ::testing::HasSubstr("no descriptor open for writing"));
  EXPECT_EQ(RunLog::Open("/dev/fd/999", errors, reason), nullptr);
  ::close(pipeFds[0]);
  ::close(pipeFds[1]);
}

// A pipe is taken when someone reads it; when the reader goes, a write fails instead of ending
// the program.
TEST(RunLog, APipeWhoseReaderWentFailsTheWrite) {
  TempDir dir;
  const std::string fifo = dir.Fifo("pipe");
  // Opening the read end without blocking returns at once though no writer exists yet. It must
  // come before RunLog::Open, which refuses a pipe that nobody reads.
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  ErrorLines errors(-1);
  std::string reason;
  std::unique_ptr<RunLog> log = RunLog::Open(fifo, errors, reason);
  ASSERT_NE(log, nullptr) << reason;
  EXPECT_TRUE(log->Write(0, "kept", 1, "/x"));
  char buffer[256];
  EXPECT_GT(::read(reader, buffer, sizeof buffer), 0);
  ::close(reader);
  // With the last reader closed the write raises SIGPIPE, which by default ends the process. The
  // test gets past this line only if that signal does not, and errno must still tell the cause
  // when Write returns.
  EXPECT_FALSE(log->Write(0, "kept", 1, "/y"));
  EXPECT_EQ(errno, EPIPE);
}

TEST(ErrorLines, HeldLinesWaitUntilReleased) {
  TempDir dir;
  const std::string path = dir.File("err.txt");
  std::FILE* file = std::fopen(path.c_str(), "a");
  ASSERT_NE(file, nullptr);
  // The lines go to the descriptor itself and not through the FILE buffer, so the file can be read
  // back between the writes without a flush.
  ErrorLines lines(fileno(file));
  lines.Write("at once");
  lines.Hold();
  lines.Write("held 1");
  lines.Write("held 2");
  // The held lines must not be in the file yet; the release then writes them in their order, ahead
  // of any later line.
  EXPECT_EQ(dir.Read("err.txt"), "at once\n");
  lines.Release();
  lines.Write("after");
  EXPECT_EQ(dir.Read("err.txt"), "at once\nheld 1\nheld 2\nafter\n");
  std::fclose(file);
}

}  // namespace
}  // namespace vk::host
