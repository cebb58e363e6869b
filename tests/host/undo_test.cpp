// The record of runs on real trees and the way back: the recorder writes the journal and the
// log lines of what a run did, and --undo puts the last run's trashed files back where their
// place is free and their directory is still the one it was.
#include "host/records/undo.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdio.h>
#include <unistd.h>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "host/launch/xdg_folders.h"
#include "host/records/journal_folder.h"
#include "host/records/journal_format.h"
#include "host/records/run_journal.h"
#include "host/records/run_log.h"
#include "host/records/run_recorder.h"
#include "pc/dos/dos.h"
#include "support/temp_dir.h"

namespace vk::host {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using vk::test::TempDir;

// Only text before a '\n' counts as a line, so "a\nb" gives just "a": an unterminated last line is
// dropped, which makes the exact line lists in the tests fail when a final newline is missing.
// Empty text gives no lines.
std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t pos = 0;
  for (std::size_t end = text.find('\n'); end != std::string::npos;
       pos = end + 1, end = text.find('\n', pos)) {
    lines.push_back(text.substr(pos, end - pos));
  }
  return lines;
}

// The log lines without their dates.
std::vector<std::string> Undated(const std::string& text) {
  std::vector<std::string> lines;
  // The cut is at the first tab alone, so the tabs between outcome, size and path stay. A line
  // with no tab is kept whole, because npos + 1 wraps round to 0.
  for (const std::string& line : LinesOf(text)) lines.push_back(line.substr(line.find('\t') + 1));
  return lines;
}

// A program's DOS and its recorder on drive C: = `tree`: the state and data folders below
// `home`, the log in home/run.log.
struct Program {
  // The recorder is handed to the DOS as a raw pointer in config.removals, so a Program must stay
  // at the address where it was built; the test with several at once holds them through
  // unique_ptr. Attach comes last because the recorder is constructed before there is a DOS to
  // attach to.
  Program(const TempDir& tree, const TempDir& home, bool trash)
      : journalFolder(home.Path("state/veskaro")),
        log(RunLog::Open(home.Path("run.log"), errors, reason)),
        recorder(journalFolder, home.Path("data/Trash"), trash, log.get(), errors) {
    dos::Config config;
    config.drives = dos::DriveMapWith({{'C', tree.path()}});
    config.hostWorkingDirectory = tree.path();
    config.hostExecutable = tree.Path("VESKARO");
    config.trash = trash;
    config.homeTrash = home.Path("data/Trash");
    config.removals = &recorder;
    dos = std::make_unique<dos::Dos>(std::move(config));
    recorder.Attach(*dos);
  }

  // A run's file step: the file found by `pattern` in `dir`, deleted when `erase`, reported as
  // the run reports it.
  void Step(const std::string& dir, const std::string& name, bool erase,
            const std::function<void()>& meanwhile = nullptr) {
    // An ASSERT here leaves only Step, not the test that called it. `meanwhile` runs between the
    // find and the delete, the gap in which a test can swap or remove the file that `found`
    // describes.
    dos::FindRecord found;
    ASSERT_TRUE(dos->FindFirst(dir + "\\" + name, dos::attr::kAll, found)) << name;
    if (meanwhile) meanwhile();
    // The path is built from the name the search returned, not from the pattern passed in.
    const std::string path = dir + "\\" + found.name;
    pc::RunOutcome outcome = pc::RunOutcome::kKept;
    if (erase) {
      // A file that had already gone is reported as kDeleted too; telling "vanished" from
      // "trashed" in the log is left to the recorder.
      const bool gone = dos->DeleteFound(path, found) || dos->LastError() == dos::kFileNotFound;
      outcome = gone ? pc::RunOutcome::kDeleted : pc::RunOutcome::kNotDeletable;
      // Drops the error of a failed delete, so that it cannot be taken for the result of a later
      // step.
      dos->ClearError();
    }
    recorder.FileDone(path, found.size, outcome);
  }
  void End() { recorder.RunEnded(); }

  // The order of these members matters: they are built from top to bottom, and the log needs
  // `errors` and `reason`, the recorder needs the folder, the log and `errors`. Destruction runs
  // the other way, so the DOS goes before the recorder it points to, and the recorder before its
  // log.
  std::string journalFolder;
  // ErrorLines is built on a file descriptor, and -1 is never an open one: these programs have
  // nowhere to print errors. The test that reads the messages makes its own.
  ErrorLines errors{-1};
  std::string reason;
  // The recorder borrows this pointer. The constructor does not check whether the log could be
  // opened; `reason` would say why not.
  std::unique_ptr<RunLog> log;
  RunRecorder recorder;
  std::unique_ptr<dos::Dos> dos;
};

// A whole run into the trash of the files `files` ({DOS directory, DOS name}), each deleted.
void TrashRun(const TempDir& tree, const TempDir& home,
              const std::vector<std::pair<std::string, std::string>>& files) {
  // The Program is destroyed on return, after RunEnded, so the caller looks at the folders with no
  // run still open.
  Program program(tree, home, true);
  program.recorder.RunStarted(true);
  for (const auto& [dir, name] : files) program.Step(dir, name, true);
  program.End();
}

// In these tests `code` is 0 when everything was put back or nothing needed to be, 1 when a file
// stayed where it was or no usable run was found, and 2 when the journal was refused for its
// owner, mode or kind. `out` is split for exact matching, while `err` is only searched for parts.
struct UndoResult {
  int code = 0;
  std::vector<std::string> out;
  std::string err;
};

// --undo with the state and data folders below `home`.
UndoResult Undo(const TempDir& home) {
  // UndoLastRun writes to stdio streams, so temporary files catch its output; they vanish when
  // closed.
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  UndoResult result;
  result.code = UndoLastRun(home.Path("state/veskaro"), home.Path("data/Trash"), out, err);
  const auto read = [](std::FILE* f) {
    std::string text;
    std::rewind(f);
    // `c` is an int so that a byte 0xFF in the output is not mistaken for EOF. The rewind before
    // it is needed because the stream stands at its end after the writing. The lambda closes the
    // stream, so each one can be read just once.
    for (int c = std::fgetc(f); c != EOF; c = std::fgetc(f)) text.push_back(static_cast<char>(c));
    std::fclose(f);
    return text;
  };
  result.out = LinesOf(read(out));
  result.err = read(err);
  return result;
}

// A directory that is missing or cannot be opened counts as 0, the same as an empty one, so an
// expected 0 does not prove that the directory exists.
std::size_t DirEntries(const std::string& path) {
  std::size_t n = 0;
  if (DIR* d = ::opendir(path.c_str())) {
    while (const dirent* e = ::readdir(d)) {
      const std::string name = e->d_name;
      n += name != "." && name != ".." ? 1 : 0;
    }
    ::closedir(d);
  }
  return n;
}

// A folder that cannot be opened gives an empty list, which lets a test ask for journals before
// any run has made the folder. The callers take the last element as the newest run.
std::vector<JournalFolder::Entry> Journals(const TempDir& home) {
  JournalFolder folder;
  std::string why;
  if (folder.Open(home.Path("state/veskaro"), false, ::geteuid(), why) != 0) return {};
  return folder.List();
}

std::size_t JournalCount(const TempDir& home) {
  return Journals(home).size();
}

// The text of the last run's journal.
std::string LastJournal(const TempDir& home) {
  // With no journal the result is an empty string, which the test of killed runs passes on to
  // ParseJournal when the kill came before a journal existed.
  const std::vector<JournalFolder::Entry> journals = Journals(home);
  return journals.empty() ? std::string() : home.Read("state/veskaro/" + journals.back().name);
}

// Opening with "w" empties the existing file rather than replacing it, so its owner and mode stay
// as the run made them, and --undo can object only to the text. The ASSERTs leave this helper
// alone, not the calling test.
void WriteLastJournal(const TempDir& home, const std::string& text) {
  const std::vector<JournalFolder::Entry> journals = Journals(home);
  ASSERT_FALSE(journals.empty());
  std::FILE* f = std::fopen(home.Path("state/veskaro/" + journals.back().name).c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fputs(text.c_str(), f);
  std::fclose(f);
}

// The line of a journal entry, as a run would have written it.
std::string LineOf(const JournalEntry& e) {
  // The line goes through JournalLine, the function for real removals, so a changed entry is still
  // well formed and --undo has to refuse it for what it says, not for how it is written.
  hostfs::Removal r;
  r.hostPath = e.path;
  r.driveRoot = e.driveRoot;
  r.driveLetter = e.driveLetter;
  r.size = e.size;
  r.mtimeSec = e.mtimeSec;
  r.mtimeNsec = e.mtimeNsec;
  r.id = e.id;
  r.dirId = e.dirId;
  r.trashFolder = e.folder;
  r.trashName = e.name;
  return JournalLine(r);
}

// The five steps each end in a different way: trashed from the root, trashed from a subdirectory
// under a short name, kept, swapped and vanished. Both records are read before RunEnded is called,
// so every line has to reach its file during its own step.
TEST(RunRecorder, TheJournalAndTheLogSayWhatBecameOfEachFile) {
  TempDir home;
  TempDir tree;
  tree.File("a.bak", "12345");
  tree.File("sub/report.docx.bak", "123");
  tree.File("keep.bak", "1");
  tree.File("swap.bak", "old");
  tree.File("gone.bak", "22");
  Program program(tree, home, true);
  program.recorder.RunStarted(true);
  program.Step("C:", "A.BAK", true);
  program.Step("C:\\SUB", "REPORT~1.BAK", true);
  program.Step("C:", "KEEP.BAK", false);
  // The file is replaced after it was found. Old and new content are both 3 bytes long, so the
  // size cannot tell them apart; the delete must still refuse the new file, and the log says "not
  // deletable".
  program.Step("C:", "SWAP.BAK", true, [&] {
    ::unlink(tree.Path("swap.bak").c_str());
    tree.File("swap.bak", "new");
  });
  // With the file gone there is no name on disk to take the spelling from, so the log shows
  // GONE.BAK in capitals, where the other lines have the names as they are on disk.
  program.Step("C:", "GONE.BAK", true, [&] { ::unlink(tree.Path("gone.bak").c_str()); });
  EXPECT_THAT(
      Undated(home.Read("run.log")),
      ElementsAre("trashed\t5\t" + tree.Path("a.bak"),
                  "trashed\t3\t" + tree.Path("sub/report.docx.bak"),
                  "kept\t1\t" + tree.Path("keep.bak"), "not deletable\t3\t" + tree.Path("swap.bak"),
                  "vanished\t2\t" + tree.Path("GONE.BAK")));
  Journal journal;
  ASSERT_TRUE(ParseJournal(LastJournal(home), journal));
  EXPECT_TRUE(journal.trash);
  // Only the two trashed files have an entry: kept, refused and vanished files are in the log but
  // not in the journal.
  ASSERT_EQ(journal.entries.size(), 2u);
  EXPECT_EQ(journal.entries[0].path, tree.Path("a.bak"));
  EXPECT_EQ(journal.entries[0].folder, home.Path("data/Trash"));
  EXPECT_EQ(journal.entries[0].name, "a.bak");
  EXPECT_EQ(journal.entries[1].path, tree.Path("sub/report.docx.bak"));

  // A search run begins no journal; the next delete run does, without the trash too.
  program.recorder.RunStarted(false);
  // FileDone is called directly, as a search deletes nothing. The log gets its "found" line, while
  // the number of journals stays at 1.
  program.recorder.FileDone("C:\\KEEP.BAK", 1, pc::RunOutcome::kFound);
  EXPECT_EQ(Undated(home.Read("run.log")).back(), "found\t1\t" + tree.Path("keep.bak"));
  EXPECT_EQ(JournalCount(home), 1u);
  Program plain(tree, home, false);
  plain.recorder.RunStarted(true);
  plain.Step("C:", "KEEP.BAK", true);
  // The same Journal object is parsed into again, and the single entry expected below shows that
  // ParseJournal replaces the earlier two instead of adding to them.
  ASSERT_TRUE(ParseJournal(LastJournal(home), journal));
  EXPECT_FALSE(journal.trash);
  ASSERT_EQ(journal.entries.size(), 1u);
  // A file deleted without the trash is journalled as well, marked as not trashed; from this
  // --undo can later say how many files are beyond recovery.
  EXPECT_FALSE(journal.entries[0].trashed);
  EXPECT_EQ(Undated(home.Read("run.log")).back(), "deleted\t1\t" + tree.Path("keep.bak"));
  EXPECT_EQ(JournalCount(home), 2u);
}

// --undo on the trashed files of a run, after whatever happened to them and their places since.
TEST(Undo, EachFileGoesBackOnlyWhereItsPlaceIsFreeAndItsDirectoryTheSame) {
  // `change` runs between the run and the first --undo.
  struct Case {
    const char* what;
    std::function<void(TempDir& tree, TempDir& home)> change;
    std::string line;  // what --undo says of d/a.bak, after the path
    // Whether the file counts as restored, which decides the prefix, the total and the exit code
    // expected below.
    bool back;
  };
  // In the symlink case the link points at nothing, so a check that followed links would see a
  // free place; the link itself must count as taking it.
  const Case cases[] = {
      {"nothing changed", [](TempDir&, TempDir&) {}, "", true},
      {"its place taken", [](TempDir& tree, TempDir&) { tree.File("d/a.bak", "new"); },
       ": its place is taken", false},
      {"its place taken by a symlink",
       [](TempDir& tree, TempDir&) { tree.Symlink("d/a.bak", "/nonexistent"); },
       ": its place is taken", false},
      {"its directory replaced",
       [](TempDir& tree, TempDir&) {
         // The old directory is renamed and not removed: while it exists, the new "d" cannot be
         // given the same inode number and pass for it.
         ASSERT_EQ(::rename(tree.Path("d").c_str(), tree.Path("old").c_str()), 0);
         tree.Dir("d");
       },
       ": its directory is no longer the one it was", false},
      {"its directory a symlink to the one it was",
       [](TempDir& tree, TempDir&) {
         // The path still leads to the very same directory, but through a link, and that is
         // refused too: what lies at the path itself has to be the directory recorded.
         ASSERT_EQ(::rename(tree.Path("d").c_str(), tree.Path("real").c_str()), 0);
         tree.Symlink("d", "real");
       },
       ": its directory is no longer the one it was", false},
      {"its directory gone",
       [](TempDir& tree, TempDir&) {
         // The directory lives on under another name, but --undo goes by the recorded path and
         // does not search for it.
         ASSERT_EQ(::rename(tree.Path("d").c_str(), tree.Path("moved").c_str()), 0);
       },
       ": its directory is gone", false},
      {"emptied from the trash",
       [](TempDir&, TempDir& home) {
         ::unlink(home.Path("data/Trash/files/a.bak").c_str());
         ::unlink(home.Path("data/Trash/info/a.bak.trashinfo").c_str());
       },
       ": it is no longer in the trash", false},
      {"its info file removed",
       [](TempDir&, TempDir& home) {
         ::unlink(home.Path("data/Trash/info/a.bak.trashinfo").c_str());
       },
       ": its info file in the trash is gone", false},
      {"another file in the trash under its name",
       [](TempDir&, TempDir& home) {
         ::unlink(home.Path("data/Trash/files/a.bak").c_str());
         // The name in the trash is right and the file behind it is not, so a match by name is not
         // enough to move it back.
         home.File("data/Trash/files/a.bak", "another");
       },
       ": another file lies in the trash under its name", false},
      {"put back by another tool",
       [](TempDir& tree, TempDir& home) {
         // The rename keeps the file's identity, so --undo recognises it in its place, counts it
         // as restored and has only the info file left to remove.
         ASSERT_EQ(
             ::rename(home.Path("data/Trash/files/a.bak").c_str(), tree.Path("d/a.bak").c_str()),
             0);
       },
       " (it was in its place)", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir home;
    TempDir tree;
    tree.File("d/a.bak", "found");
    // This file is left alone in every case and must always come back, which shows that a refusal
    // for the first file does not stop the ones after it.
    tree.File("b.bak", "other");
    TrashRun(tree, home, {{"C:\\D", "A.BAK"}, {"C:", "B.BAK"}});
    ASSERT_FALSE(tree.Exists("d/a.bak"));
    c.change(tree, home);
    const UndoResult first = Undo(home);
    const std::string a = tree.Path("d/a.bak");
    // The list must match exactly: one line per file in the order of deletion, then the total. One
    // refusal is enough to turn the exit code to 1.
    EXPECT_THAT(first.out,
                ElementsAre((c.back ? "restored: " : "not restored: ") + a + c.line,
                            "restored: " + tree.Path("b.bak"),
                            c.back ? "2 of 2 file(s) restored" : "1 of 2 file(s) restored"));
    EXPECT_EQ(first.code, c.back ? 0 : 1);
    EXPECT_EQ(tree.Read("b.bak"), "other");
    EXPECT_FALSE(home.Exists("data/Trash/files/b.bak"));
    EXPECT_FALSE(home.Exists("data/Trash/info/b.bak.trashinfo"));
    if (c.back) {
      EXPECT_EQ(tree.Read("d/a.bak"), "found");
      EXPECT_FALSE(home.Exists("data/Trash/info/a.bak.trashinfo"));
    }
    // A second --undo does only what is left.
    const UndoResult second = Undo(home);
    // Files already put back no longer count. After a refusal the second total is "0 of 1", not "0
    // of 2", since b.bak was settled the first time, and the refused file is tried and reported
    // again.
    if (c.back) {
      EXPECT_EQ(second.code, 0);
      ASSERT_EQ(second.out.size(), 1u);
      EXPECT_THAT(second.out[0], HasSubstr("moved 2 file(s) into the trash: nothing left to undo"));
    } else {
      EXPECT_EQ(second.code, 1);
      EXPECT_THAT(second.out,
                  ElementsAre("not restored: " + a + c.line, "0 of 1 file(s) restored"));
    }
  }
}

// The runs build on one another in one home folder, and each --undo looks at the newest journal
// only, so the order of the blocks matters.
TEST(Undo, ARunWithoutTheTrashOrNoRunCannotBeUndone) {
  TempDir home;
  TempDir tree;
  UndoResult result = Undo(home);
  EXPECT_EQ(result.code, 1);
  EXPECT_TRUE(result.out.empty());
  EXPECT_THAT(result.err, HasSubstr("no run to undo"));
  {
    // A delete run that reached no file still leaves a journal. That differs from having no run at
    // all: exit code 0 and a line on standard output, instead of 1 and an error.
    Program program(tree, home, false);
    program.recorder.RunStarted(true);
  }
  result = Undo(home);
  EXPECT_EQ(result.code, 0);
  ASSERT_EQ(result.out.size(), 1u);
  EXPECT_THAT(result.out[0], HasSubstr("deleted nothing: nothing to undo"));
  tree.File("a.bak", "x");
  {
    Program program(tree, home, false);
    program.recorder.RunStarted(true);
    program.Step("C:", "A.BAK", true);
  }
  result = Undo(home);
  EXPECT_EQ(result.code, 1);
  ASSERT_EQ(result.out.size(), 1u);
  EXPECT_THAT(result.out[0],
              HasSubstr("deleted 1 file(s) without --trash: they cannot be put back"));
  // The number in the name makes this the newest journal, ahead of the two real runs.
  home.File("state/veskaro/run-99-x", "not a journal\n");
  result = Undo(home);
  EXPECT_EQ(result.code, 1);
  EXPECT_THAT(result.err, HasSubstr("is no journal of a run"));
  // Names are ordered by their number and not as text: "run-100-x" sorts before "run-99-x" as a
  // string, yet this journal must be the one picked. Its first line is recognised as a journal
  // header, so the message differs from the one for plain junk.
  home.File("state/veskaro/run-100-x", "veskaro-journal 1 started=2026 trash=yes\n");
  result = Undo(home);
  EXPECT_EQ(result.code, 1);
  EXPECT_THAT(result.err, HasSubstr("was written by an older veskaro"));
}

// A journal is a list of what to move where: --undo acts on a line only after checking all of
// it, and moves nothing for a line that fails.
TEST(Undo, HostileJournalLinesMoveNothing) {
  // Giving a file to another user takes root, so the cases that do so are skipped for everyone
  // else.
  const bool root = ::geteuid() == 0;
  struct Case {
    const char* what;
    // Changes the line of d/a.bak, or the trash, the tree, the journal; `outside` is a folder
    // beside the drive with a file "victim" in it.
    std::function<void(JournalEntry& e, TempDir& home, TempDir& tree, TempDir& outside)> change;
    std::string why;  // in the line for d/a.bak
    bool needsRoot = false;
  };
  // Each case breaks one thing and leaves the rest believable, so that the check named in `why` is
  // the one that must catch it. Adding 1 to an inode number, for example, keeps every path and
  // name right and makes only the identity wrong.
  const Case cases[] = {
      {"a trash name that climbs out",
       [](JournalEntry& e, TempDir&, TempDir&, TempDir& outside) {
         // Joined to the files folder, the ".." steps climb to the root, where further ones have
         // no effect, and the absolute path of the victim follows.
         e.name = "../../../../../.." + outside.Path("victim");
       },
       "its name in the trash is no plain file name"},
      {"a trash name \"..\"", [](JournalEntry& e, TempDir&, TempDir&, TempDir&) { e.name = ".."; },
       "its name in the trash is no plain file name"},
      {"a folder that is no trash",
       [](JournalEntry& e, TempDir&, TempDir&, TempDir& outside) {
         // The folder gets everything a trash has, with a matching info file, so it can be refused
         // only because it is not a trash that veskaro would use for this path.
         outside.File("files/victim", "theirs");
         outside.File("info/victim.trashinfo", "[Trash Info]\nPath=" + e.path + "\n");
         e.folder = outside.path();
         e.name = "victim";
       },
       "is none that veskaro would use for it"},
      {"a path outside the drive",
       [](JournalEntry& e, TempDir&, TempDir&, TempDir& outside) {
         // The drive root stays as recorded, so the path no longer lies below it.
         e.path = outside.Path("a.bak");
       },
       "it lies outside its drive C:"},
      {"a drive root of /",
       [](JournalEntry& e, TempDir&, TempDir&, TempDir& outside) {
         // With "/" as the root every absolute path lies inside the drive, so that check passes.
         // The directory's recorded identity is still that of "d", and the mismatch with `outside`
         // stops the move.
         e.driveRoot = "/";
         e.path = outside.Path("a.bak");
       },
       "its directory is no longer the one it was"},
      {"a path with \"..\"",
       [](JournalEntry& e, TempDir&, TempDir& tree, TempDir&) { e.path = tree.Path("d/../a.bak"); },
       "names no plain absolute path"},
      {"another file's identity",
       [](JournalEntry& e, TempDir&, TempDir&, TempDir&) { e.id.ino += 1; },
       "another file lies in the trash under its name"},
      {"another directory's identity",
       [](JournalEntry& e, TempDir&, TempDir&, TempDir&) { e.dirId.ino += 1; },
       "its directory is no longer the one it was"},
      {"an info file that names another place",
       [](JournalEntry&, TempDir& home, TempDir&, TempDir& outside) {
         ::unlink(home.Path("data/Trash/info/a.bak.trashinfo").c_str());
         // Journal and info file must agree on where the file came from; here the journal line is
         // untouched and only the info file differs.
         home.File("data/Trash/info/a.bak.trashinfo",
                   "[Trash Info]\nPath=" + outside.Path("victim") + "\n");
       },
       "its info file in the trash names another place"},
      {"a trash open to others",
       [](JournalEntry&, TempDir& home, TempDir&, TempDir&) {
         home.Chmod("data/Trash/files", 0777);
       },
       "may be written by others (mode 0777)"},
      {"another user's trash",
       [](JournalEntry&, TempDir& home, TempDir&, TempDir&) {
         ASSERT_EQ(::chown(home.Path("data/Trash").c_str(), 65534, 65534), 0);
       },
       "belongs to another user (uid 65534)", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.needsRoot && !root) continue;
    TempDir home;
    TempDir tree;
    TempDir outside;
    outside.File("victim", "victim");
    tree.File("d/a.bak", "found");
    TrashRun(tree, home, {{"C:\\D", "A.BAK"}});
    Journal journal;
    ASSERT_TRUE(ParseJournal(LastJournal(home), journal));
    ASSERT_EQ(journal.entries.size(), 1u);
    JournalEntry entry = journal.entries[0];
    c.change(entry, home, tree, outside);
    // The journal is written anew with the same start and one entry. Cases that change only the
    // disk have their entry written back as it was, so the refusal comes from the disk and not
    // from the text.
    WriteLastJournal(home, JournalHeader(journal.started, true, {}) + LineOf(entry));
    const UndoResult result = Undo(home);
    EXPECT_EQ(result.code, 1);
    ASSERT_EQ(result.out.size(), 2u) << result.err;
    EXPECT_THAT(result.out[0], ::testing::StartsWith("not restored: "));
    EXPECT_THAT(result.out[0], HasSubstr(c.why));
    EXPECT_EQ(result.out[1], "0 of 1 file(s) restored");
    // Nothing may have moved, neither to the recorded place nor to the one the changed line names,
    // and the trashed file must still be there with its content.
    EXPECT_FALSE(tree.Exists("d/a.bak"));
    EXPECT_FALSE(tree.Exists("d/victim"));
    EXPECT_FALSE(outside.Exists("a.bak"));
    EXPECT_EQ(outside.Read("victim"), "victim");
    EXPECT_EQ(home.Read("data/Trash/files/a.bak"), "found");
  }
}

// A journal with an escape for a NUL, or written by someone else, is not acted on.
TEST(Undo, AJournalNotTheUsersAloneIsRefusedWhole) {
  const bool root = ::geteuid() == 0;
  // Code 1 means that the journal was accepted and one line in it refused; code 2 means that the
  // journal itself was refused and none of its lines used.
  struct Case {
    const char* what;
    std::function<void(TempDir& home, const std::string& journal)> change;
    int code;
    std::string said;  // on standard output (code 1) or standard error (code 2)
    bool needsRoot = false;
  };
  const Case cases[] = {
      {"a NUL in the path",
       [](TempDir& home, const std::string&) {
         std::string text = LastJournal(home);
         // The space in the search text ends the path field, and only the 5 characters before it
         // are replaced. "%00" stands for a NUL byte, at which a system call would take the path
         // to end: ".../a" instead of ".../a.bak".
         const std::size_t at = text.find("a.bak ");
         text.replace(at, 5, "a%00.bak");
         WriteLastJournal(home, text);
       },
       1, "its journal line is malformed: its path cannot be read"},
      {"the journal writable by the group",
       [](TempDir&, const std::string& journal) { ::chmod(journal.c_str(), 0620); }, 2,
       "may be written by others (mode 0620)"},
      {"the journal folder writable by others",
       [](TempDir& home, const std::string&) { home.Chmod("state/veskaro", 0777); }, 2,
       "may be written by others (mode 0777)"},
      {"the journal a symlink",
       [](TempDir& home, const std::string& journal) {
         // The link leads to a correct journal of the same user, so the only thing wrong is that
         // it is a link.
         home.File("elsewhere", LastJournal(home));
         ::unlink(journal.c_str());
         ASSERT_EQ(::symlink(home.Path("elsewhere").c_str(), journal.c_str()), 0);
       },
       2, "is a symbolic link"},
      {"the journal another user's",
       [](TempDir&, const std::string& journal) {
         ASSERT_EQ(::chown(journal.c_str(), 65534, 65534), 0);
       },
       2, "belongs to another user (uid 65534)", true},
      {"the journal folder another user's",
       [](TempDir& home, const std::string&) {
         ASSERT_EQ(::chown(home.Path("state/veskaro").c_str(), 65534, 65534), 0);
       },
       2, "belongs to another user (uid 65534)", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.needsRoot && !root) continue;
    TempDir home;
    TempDir tree;
    tree.File("a.bak", "found");
    TrashRun(tree, home, {{"C:", "A.BAK"}});
    // back() needs at least one journal, which TrashRun has just written.
    const std::string journal = home.Path("state/veskaro/" + Journals(home).back().name);
    c.change(home, journal);
    const UndoResult result = Undo(home);
    EXPECT_EQ(result.code, c.code);
    if (c.code == 2) {
      EXPECT_THAT(result.err, HasSubstr(c.said));
      EXPECT_THAT(result.err, HasSubstr("nothing is undone"));
    } else {
      ASSERT_FALSE(result.out.empty());
      EXPECT_THAT(result.out[0], HasSubstr(c.said));
    }
    EXPECT_FALSE(tree.Exists("a.bak"));
    EXPECT_EQ(home.Read("data/Trash/files/a.bak"), "found");
  }
}

// Killed at any moment, a run into the trash leaves every file either in its place or in the
// trash with its journal line, and --undo brings every one back and leaves no info file behind.
TEST(Undo, ARunKilledAtAnyMomentIsUndoneWhole) {
  constexpr int kFiles = 60;
  // The seed is fixed, so a build draws the same delays each time; where in the run the kill lands
  // still depends on the machine.
  std::mt19937 random(20261228);
  for (int round = 0; round < 12; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    TempDir home;
    TempDir tree;
    for (int i = 0; i < kFiles; ++i) tree.File("f" + std::to_string(i) + ".bak", "x");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      Program program(tree, home, true);
      program.recorder.RunStarted(true);
      for (int i = 0; i < kFiles; ++i) program.Step("C:", "F" + std::to_string(i) + ".BAK", true);
      program.End();
      // _Exit runs no destructors, so the child does not destroy its copies of `home` and `tree`,
      // which the parent still uses, and it does not go on into the rest of the test.
      std::_Exit(0);
    }
    // From 0 to 8 ms, so that the kill can land before the first move, amid the moves or late in
    // the run. A child that has already finished remains until waitpid, so its process id cannot
    // have passed to another process.
    std::this_thread::sleep_for(
        std::chrono::microseconds(std::uniform_int_distribution<int>(0, 8000)(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    Journal journal;
    // The result is ignored on purpose: a kill before the header was written leaves nothing to
    // parse, and the entries are then simply empty.
    ParseJournal(LastJournal(home), journal);
    std::set<std::string> announced;
    for (const JournalEntry& e : journal.entries) announced.insert(e.name);
    int inPlace = 0;
    for (int i = 0; i < kFiles; ++i) {
      const std::string name = "f" + std::to_string(i) + ".bak";
      const bool here = tree.Exists(name);
      const bool trashed = home.Exists("data/Trash/files/" + name);
      // Exactly one of the two must hold: a file in both places or in neither fails.
      EXPECT_NE(here, trashed) << name;
      if (trashed) {
        // Only this direction is required. A line may exist for a file still in its place, as the
        // kill can come between the journal line and the move.
        EXPECT_EQ(announced.count(name), 1u) << name << " is in the trash unrecorded";
      }
      inPlace += here ? 1 : 0;
    }
    const UndoResult result = Undo(home);
    // With no entry --undo may have found no journal at all or one without files, and their exit
    // codes differ, so none is checked.
    if (inPlace == kFiles && journal.entries.empty()) continue;  // killed before its first move
    EXPECT_EQ(result.code, 0) << result.err;
    for (int i = 0; i < kFiles; ++i) EXPECT_TRUE(tree.Exists("f" + std::to_string(i) + ".bak"));
    // This covers the move that was cut off as well: its file never left, but its info file may
    // have been written and has to go.
    EXPECT_EQ(DirEntries(home.Path("data/Trash/files")), 0u);
    EXPECT_EQ(DirEntries(home.Path("data/Trash/info")), 0u);
  }
}

// Two runs at once have a journal each, and --undo puts back what both moved; two --undo at
// once take turns, and the second finds nothing left.
TEST(Undo, RunsAtTheSameTimeAreUndoneTogetherAndTwoUndoTakeTurns) {
  // Both trees use the same 150 names and share one trash, so each name arrives there twice. The
  // count of 300 after the runs shows that no file replaced its namesake.
  constexpr int kFiles = 150;
  TempDir home;
  TempDir trees[2];
  for (TempDir& tree : trees) {
    for (int i = 0; i < kFiles; ++i) tree.File("f" + std::to_string(i) + ".bak", "x");
  }
  const auto runBoth = [&] {
    std::vector<std::unique_ptr<Program>> programs;
    for (TempDir& tree : trees) {
      programs.push_back(std::make_unique<Program>(tree, home, true));
      // Both runs are started before the first thread, so they overlap even if one thread finishes
      // before the other begins.
      programs.back()->recorder.RunStarted(true);
    }
    std::vector<std::thread> threads;
    for (auto& program : programs) {
      threads.emplace_back([&program] {
        for (int i = 0; i < kFiles; ++i) {
          program->Step("C:", "F" + std::to_string(i) + ".BAK", true);
        }
        program->End();
      });
    }
    // The threads use the programs by reference, so they must be joined before the vector is
    // destroyed at the end of the lambda.
    for (std::thread& t : threads) t.join();
  };
  runBoth();
  EXPECT_EQ(DirEntries(home.Path("data/Trash/files")), 2u * kFiles);
  UndoResult result = Undo(home);
  EXPECT_EQ(result.code, 0) << result.err;
  EXPECT_EQ(result.out.back(),
            std::to_string(2 * kFiles) + " of " + std::to_string(2 * kFiles) + " file(s) restored");
  EXPECT_EQ(DirEntries(home.Path("data/Trash/files")), 0u);

  runBoth();
  UndoResult results[2];
  // Each thread writes its own element of `results`, so the test itself needs no lock.
  std::thread first([&] { results[0] = Undo(home); });
  std::thread second([&] { results[1] = Undo(home); });
  first.join();
  second.join();
  // Which --undo comes first is open, so the restored lines of both are added up: a file put back
  // twice or missed would change the total of 300. Both exit codes must be 0, as finding nothing
  // left is no failure.
  std::size_t restored = 0;
  for (const UndoResult& r : results) {
    EXPECT_EQ(r.code, 0) << r.err;
    for (const std::string& line : r.out) restored += line.starts_with("restored: ") ? 1 : 0;
  }
  EXPECT_EQ(restored, 2u * kFiles);
  EXPECT_TRUE(results[0].out.back().ends_with("nothing left to undo") ||
              results[1].out.back().ends_with("nothing left to undo"));
  for (TempDir& tree : trees) EXPECT_EQ(DirEntries(tree.path()), std::size_t{kFiles});
}

// What cannot be recorded ends the program right after the file in hand: a log line, and in a
// run into the trash the journal.
TEST(RunRecorder, ARecordThatCannotBeKeptEndsTheProgram) {
  // Thrown in place of ending the process, so that the test can see control leave FileDone at the
  // failure.
  struct Ended {};
  // The log: a pipe whose reader goes after the first line.
  {
    TempDir home;
    TempDir tree;
    tree.File("a.bak", "1");
    tree.File("b.bak", "2");
    const std::string fifo = home.Fifo("pipe");
    // With O_NONBLOCK a read end opens without waiting for a writer. It has to be open before
    // RunLog opens the pipe for writing; once it is closed, a write fails with "Broken pipe".
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    Program program(tree, home, true);
    const TempDir errDir;
    std::string reason;
    ErrorLines errors(::open(errDir.Path("err").c_str(), O_WRONLY | O_CREAT, 0600));
    std::unique_ptr<RunLog> log = RunLog::Open(fifo, errors, reason);
    ASSERT_NE(log, nullptr) << reason;
    // A second recorder takes the place of the one inside `program`, because that one logs to an
    // ordinary file and prints its errors nowhere.
    RunRecorder recorder(program.journalFolder, home.Path("data/Trash"), true, log.get(), errors);
    recorder.OnFailure([] { throw Ended{}; });
    program.dos->ClearError();
    recorder.Attach(*program.dos);
    ::close(reader);
    recorder.RunStarted(true);
    dos::FindRecord found;
    ASSERT_TRUE(program.dos->FindFirst("C:\\A.BAK", dos::attr::kAll, found));
    // The outcome is kKept, so no file is deleted and no journal line is due: the log line is the
    // only thing that can fail.
    EXPECT_THROW(recorder.FileDone("C:\\A.BAK", 1, pc::RunOutcome::kKept), Ended);
    EXPECT_TRUE(recorder.failed());
    EXPECT_THAT(errDir.Read("err"), HasSubstr("--log: cannot write to '" + fifo +
                                              "' (Broken pipe)"
                                              "; the run stopped after " +
                                              tree.Path("a.bak")));
  }
  // The journal of a run into the trash: the disk is full after the header.
  TempDir home;
  TempDir tree;
  tree.File("a.bak", "stays");
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // The file size limit set below holds for a whole process and would also hit the test's own
  // output, hence the child. SIGXFSZ is ignored there because by default it kills the process;
  // ignored, the write returns an error that the recorder can act on.
  if (child == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    Program program(tree, home, true);
    bool ended = false;
    program.recorder.OnFailure([&ended] { ended = true; });
    // The journal's header must be written before the limit is set, so that the failure falls on
    // the file's own line.
    program.recorder.RunStarted(true);
    // No file may grow past 1 byte. The header is already longer than that, so the next line added
    // to the journal fails.
    const struct rlimit limit = {1, 1};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    // The callback only sets a flag and returns, so the step runs on after the failure, and even
    // then the file must not be moved.
    program.Step("C:", "A.BAK", true);
    // The parent does not share the child's memory, so the flag travels in the exit code.
    std::_Exit(ended ? 0 : 1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the run did not end";
  // No journal line, no move: the file is still in its place, and neither a trashed copy nor an
  // info file is left behind.
  EXPECT_EQ(tree.Read("a.bak"), "stays");
  EXPECT_EQ(DirEntries(home.Path("data/Trash/files")), 0u);
  EXPECT_EQ(DirEntries(home.Path("data/Trash/info")), 0u);
}

// The next run into the trash removes the info file a killed run left for the move it was cut
// off in.
TEST(RunJournal, TheNextRunRemovesWhatAKilledRunLeftInTheTrash) {
  TempDir home;
  TempDir tree;
  tree.File("a.bak", "stays");
  tree.File("b.bak", "next");
  {
    Program program(tree, home, true);
    program.recorder.RunStarted(true);
    program.Step("C:", "A.BAK", true);
  }
  // As if killed between the info file and the move: the file back in place, its info there.
  ASSERT_EQ(::rename(home.Path("data/Trash/files/a.bak").c_str(), tree.Path("a.bak").c_str()), 0);
  ASSERT_TRUE(home.Exists("data/Trash/info/a.bak.trashinfo"));
  Program next(tree, home, true);
  // Starting the run is enough for the cleanup; no file has been handled yet when the check below
  // is made.
  next.recorder.RunStarted(true);
  EXPECT_FALSE(home.Exists("data/Trash/info/a.bak.trashinfo"));
  next.Step("C:", "B.BAK", true);
  next.End();
  EXPECT_EQ(tree.Read("a.bak"), "stays");
  // Only the leftover is removed: the info file of a file that really is in the trash stays, and
  // a.bak itself was not touched.
  EXPECT_TRUE(home.Exists("data/Trash/info/b.bak.trashinfo"));
}

// The arguments are the variable's value, the home folder and the default below it. A relative
// value is ignored like an empty one, trailing slashes are dropped from the value and not doubled
// after the home folder, and with neither a value nor a home the result is empty.
TEST(XdgFolders, AbsoluteValuesOrTheDefaultsBelowHome) {
  EXPECT_EQ(XdgFolder("/x/state", "/home/u", ".local/state"), "/x/state");
  EXPECT_EQ(XdgFolder("/x/state//", "/home/u", ".local/state"), "/x/state");
  EXPECT_EQ(XdgFolder("relative", "/home/u", ".local/state"), "/home/u/.local/state");
  EXPECT_EQ(XdgFolder("", "/home/u/", ".local/share"), "/home/u/.local/share");
  EXPECT_EQ(XdgFolder("", "", ".local/share"), "");
}

}  // namespace
}  // namespace vk::host
