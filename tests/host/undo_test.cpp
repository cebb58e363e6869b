// The record of runs on real trees and the way back: the recorder writes the journal and the
// log lines of what a run did, and --undo puts the last run's trashed files back where their
// place is free and their directory is still the one it was.
#include "host/undo.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdio.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/journal_format.h"
#include "host/run_journal.h"
#include "host/run_log.h"
#include "host/run_recorder.h"
#include "host/xdg_folders.h"
#include "pc/dos/dos.h"
#include "support/temp_dir.h"

namespace vk::host {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using vk::test::TempDir;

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
  for (const std::string& line : LinesOf(text)) lines.push_back(line.substr(line.find('\t') + 1));
  return lines;
}

// A program's DOS and its recorder on drive C: = `tree`: the state and data folders below
// `home`, the log in home/run.log.
struct Program {
  Program(const TempDir& tree, const TempDir& home, bool trash)
      : journalFolder(home.Path("state/veskaro")),
        log(RunLog::Open(home.Path("run.log"), errors, reason)),
        recorder(journalFolder, trash, log.get(), errors) {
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
    dos::FindRecord found;
    ASSERT_TRUE(dos->FindFirst(dir + "\\" + name, dos::attr::kAll, found)) << name;
    if (meanwhile) meanwhile();
    const std::string path = dir + "\\" + found.name;
    pc::RunOutcome outcome = pc::RunOutcome::kKept;
    if (erase) {
      const bool gone = dos->DeleteFound(path, found) || dos->LastError() == dos::kFileNotFound;
      outcome = gone ? pc::RunOutcome::kDeleted : pc::RunOutcome::kNotDeletable;
      dos->ClearError();
    }
    recorder.FileDone(path, found.size, outcome);
  }

  std::string journalFolder;
  ErrorLines errors{-1};
  std::string reason;
  std::unique_ptr<RunLog> log;
  RunRecorder recorder;
  std::unique_ptr<dos::Dos> dos;
};

struct UndoResult {
  int code = 0;
  std::vector<std::string> out;
  std::string err;
};

UndoResult Undo(const std::string& journalFolder) {
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  UndoResult result;
  result.code = UndoLastRun(journalFolder, out, err);
  const auto read = [](std::FILE* f) {
    std::string text;
    std::rewind(f);
    for (int c = std::fgetc(f); c != EOF; c = std::fgetc(f)) text.push_back(static_cast<char>(c));
    std::fclose(f);
    return text;
  };
  result.out = LinesOf(read(out));
  result.err = read(err);
  return result;
}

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
  program.Step("C:", "SWAP.BAK", true, [&] {
    ::unlink(tree.Path("swap.bak").c_str());
    tree.File("swap.bak", "new");
  });
  program.Step("C:", "GONE.BAK", true, [&] { ::unlink(tree.Path("gone.bak").c_str()); });
  EXPECT_THAT(
      Undated(home.Read("run.log")),
      ElementsAre("trashed\t5\t" + tree.Path("a.bak"),
                  "trashed\t3\t" + tree.Path("sub/report.docx.bak"),
                  "kept\t1\t" + tree.Path("keep.bak"), "not deletable\t3\t" + tree.Path("swap.bak"),
                  "vanished\t2\t" + tree.Path("GONE.BAK")));
  Journal journal;
  ASSERT_TRUE(ParseJournal(home.Read("state/veskaro/journal"), journal));
  EXPECT_TRUE(journal.trash);
  ASSERT_EQ(journal.entries.size(), 2u);
  EXPECT_EQ(journal.entries[0].path, tree.Path("a.bak"));
  EXPECT_EQ(journal.entries[0].folder, home.Path("data/Trash"));
  EXPECT_EQ(journal.entries[0].name, "a.bak");
  EXPECT_EQ(journal.entries[1].path, tree.Path("sub/report.docx.bak"));

  // A search run begins no journal; the next delete run does, without the trash too.
  program.recorder.RunStarted(false);
  program.recorder.FileDone("C:\\KEEP.BAK", 1, pc::RunOutcome::kFound);
  EXPECT_EQ(Undated(home.Read("run.log")).back(), "found\t1\t" + tree.Path("keep.bak"));
  EXPECT_FALSE(home.Exists("state/veskaro/journal.1"));
  Program plain(tree, home, false);
  plain.recorder.RunStarted(true);
  plain.Step("C:", "KEEP.BAK", true);
  ASSERT_TRUE(ParseJournal(home.Read("state/veskaro/journal"), journal));
  EXPECT_FALSE(journal.trash);
  ASSERT_EQ(journal.entries.size(), 1u);
  EXPECT_FALSE(journal.entries[0].trashed);
  EXPECT_EQ(Undated(home.Read("run.log")).back(), "deleted\t1\t" + tree.Path("keep.bak"));
  EXPECT_TRUE(home.Exists("state/veskaro/journal.1"));
}

// --undo on the trashed files of a run, after whatever happened to them and their places since.
TEST(Undo, EachFileGoesBackOnlyWhereItsPlaceIsFreeAndItsDirectoryTheSame) {
  struct Case {
    const char* what;
    std::function<void(TempDir& tree, TempDir& home)> change;
    std::string line;  // what --undo says of d/a.bak, after the path
    bool back;
  };
  const Case cases[] = {
      {"nothing changed", [](TempDir&, TempDir&) {}, "", true},
      {"its place taken", [](TempDir& tree, TempDir&) { tree.File("d/a.bak", "new"); },
       ": its place is taken", false},
      {"its place taken by a symlink",
       [](TempDir& tree, TempDir&) { tree.Symlink("d/a.bak", "/nonexistent"); },
       ": its place is taken", false},
      {"its directory replaced",
       [](TempDir& tree, TempDir&) {
         ASSERT_EQ(::rename(tree.Path("d").c_str(), tree.Path("old").c_str()), 0);
         tree.Dir("d");
       },
       ": its directory is no longer the one it was", false},
      {"its directory a symlink to the one it was",
       [](TempDir& tree, TempDir&) {
         ASSERT_EQ(::rename(tree.Path("d").c_str(), tree.Path("real").c_str()), 0);
         tree.Symlink("d", "real");
       },
       ": its directory is no longer the one it was", false},
      {"its directory gone",
       [](TempDir& tree, TempDir&) {
         ASSERT_EQ(::rename(tree.Path("d").c_str(), tree.Path("moved").c_str()), 0);
       },
       ": its directory is gone", false},
      {"emptied from the trash",
       [](TempDir&, TempDir& home) {
         ::unlink(home.Path("data/Trash/files/a.bak").c_str());
         ::unlink(home.Path("data/Trash/info/a.bak.trashinfo").c_str());
       },
       ": it is no longer in the trash", false},
      {"another file in the trash under its name",
       [](TempDir&, TempDir& home) {
         ::unlink(home.Path("data/Trash/files/a.bak").c_str());
         home.File("data/Trash/files/a.bak", "another");
       },
       ": it is no longer in the trash", false},
      {"put back by another tool",
       [](TempDir& tree, TempDir& home) {
         ASSERT_EQ(
             ::rename(home.Path("data/Trash/files/a.bak").c_str(), tree.Path("d/a.bak").c_str()),
             0);
       },
       " (it was back already)", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir home;
    TempDir tree;
    tree.File("d/a.bak", "found");
    tree.File("b.bak", "other");
    {
      Program program(tree, home, true);
      program.recorder.RunStarted(true);
      program.Step("C:\\D", "A.BAK", true);
      program.Step("C:", "B.BAK", true);
    }
    ASSERT_FALSE(tree.Exists("d/a.bak"));
    c.change(tree, home);
    const std::string folder = home.Path("state/veskaro");
    const UndoResult first = Undo(folder);
    const std::string a = tree.Path("d/a.bak");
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
    const UndoResult second = Undo(folder);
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

TEST(Undo, ARunWithoutTheTrashOrNoRunCannotBeUndone) {
  TempDir home;
  TempDir tree;
  const std::string folder = home.Path("state/veskaro");
  UndoResult result = Undo(folder);
  EXPECT_EQ(result.code, 1);
  EXPECT_TRUE(result.out.empty());
  EXPECT_THAT(result.err, HasSubstr("no run to undo"));
  {
    Program program(tree, home, false);
    program.recorder.RunStarted(true);
  }
  result = Undo(folder);
  EXPECT_EQ(result.code, 0);
  ASSERT_EQ(result.out.size(), 1u);
  EXPECT_THAT(result.out[0], HasSubstr("deleted nothing: nothing to undo"));
  tree.File("a.bak", "x");
  {
    Program program(tree, home, false);
    program.recorder.RunStarted(true);
    program.Step("C:", "A.BAK", true);
  }
  result = Undo(folder);
  EXPECT_EQ(result.code, 1);
  ASSERT_EQ(result.out.size(), 1u);
  EXPECT_THAT(result.out[0],
              HasSubstr("deleted 1 file(s) without --trash: they cannot be put back"));
  home.File("state/veskaro/journal", "not a journal\n");
  result = Undo(folder);
  EXPECT_EQ(result.code, 1);
  EXPECT_THAT(result.err, HasSubstr("is no journal of a run"));
}

TEST(XdgFolders, AbsoluteValuesOrTheDefaultsBelowHome) {
  EXPECT_EQ(XdgFolder("/x/state", "/home/u", ".local/state"), "/x/state");
  EXPECT_EQ(XdgFolder("/x/state//", "/home/u", ".local/state"), "/x/state");
  EXPECT_EQ(XdgFolder("relative", "/home/u", ".local/state"), "/home/u/.local/state");
  EXPECT_EQ(XdgFolder("", "/home/u/", ".local/share"), "/home/u/.local/share");
  EXPECT_EQ(XdgFolder("", "", ".local/share"), "");
}

}  // namespace
}  // namespace vk::host
