// Deleting into the trash: what a search found is moved into the home trash or the trash of its
// own file system, with its .trashinfo file and a name of its own there, as the freedesktop.org
// trash tools keep it; what cannot be moved stays where it is, never deleted instead.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "dos/host_tree.h"
#include "hostfs/trash_info.h"
#include "support/recording_sink.h"

namespace vk::dos::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using vk::test::RecordingSink;

// Drive C: on `tree`, deleting into the trash, the home trash `homeTrash`.
Config TrashConfigOn(const HostTree& tree, const std::string& homeTrash, RemovalSink* sink) {
  Config config = ConfigOn(tree);
  config.trash = true;
  config.homeTrash = homeTrash;
  // The configuration holds a plain pointer, so the sink must outlive the Dos made from it; the
  // tests declare the sink first for that reason. It may be null.
  config.removals = sink;
  return config;
}

// Finds `pattern` and deletes every entry found; the DOS names of those that went.
std::vector<std::string> DeleteAllFound(Dos& dos, const std::string& directory,
                                        const std::string& pattern) {
  std::vector<std::string> gone;
  FindRecord record;
  // The record does double duty: it tells DeleteFound which entry was meant and carries the search
  // on to FindNext. A refused delete therefore does not end the loop, and the caller sees it as a
  // name absent from the result.
  for (bool more = dos.FindFirst(directory + "\\" + pattern, attr::kAll, record); more;
       more = dos.FindNext(record)) {
    if (dos.DeleteFound(directory + "\\" + record.name, record)) gone.push_back(record.name);
    // A refusal is expected in many tests, so its error is dropped here before the search goes on.
    dos.ClearError();
  }
  return gone;
}

std::string Now() {
  // The date has a fixed width with the largest unit first, so two of them compare as text in the
  // order of time.
  return hostfs::TrashDate(std::time(nullptr));
}

// The info file's lines but the date, which must lie between `before` and `after`.
std::string InfoWithoutDate(const HostTree& tree, const std::string& info,
                            const std::string& before, const std::string& after) {
  // The key has 13 characters and the date 19, and both are cut out while the line's newline
  // stays. That is why the expected texts end in two newlines, one from the Path line and one from
  // the emptied date line.
  const std::string text = tree.Read(info);
  const std::size_t at = text.find("DeletionDate=");
  // Without a date the whole text goes back, so that the caller's comparison fails and shows what
  // was there.
  if (at == std::string::npos) return text;
  const std::string date = text.substr(at + 13, 19);
  EXPECT_GE(date, before) << info;
  EXPECT_LE(date, after) << info;
  return text.substr(0, at) + text.substr(at + 13 + 19);
}

// The names in a host directory, sorted; none when it is not there.
std::vector<std::string> Names(const std::string& dir) {
  std::vector<std::string> names;
  // A missing directory gives the same empty list as an empty one. Checks with IsEmpty thus hold
  // whether a folder was left empty or was not made at all.
  if (DIR* d = ::opendir(dir.c_str())) {
    while (const dirent* entry = ::readdir(d)) {
      const std::string name = entry->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    ::closedir(d);
  }
  // The host returns entries in no particular order; sorting lets the tests compare with
  // ElementsAre.
  std::sort(names.begin(), names.end());
  return names;
}

TEST(TrashTexts, PathsArePercentEncodedAndDecoded) {
  // Slashes stay, since they separate the path's parts, but a percent sign must itself become
  // "%25" or decoding could not tell it from an escape. Other characters are encoded byte by byte:
  // the two bytes of "ä" give "%C3%A4".
  const struct {
    const char* path;
    const char* encoded;
  } cases[] = {
      {"/home/u/a.bak", "/home/u/a.bak"},
      {"/srv/my file%1.bak", "/srv/my%20file%251.bak"},
      {"/x/B\xC3\xA4r~_-.tmp", "/x/B%C3%A4r~_-.tmp"},
      {"/x/tab\there/new\nline#?&=+;", "/x/tab%09here/new%0Aline%23%3F%26%3D%2B%3B"},
      {"rel/\x7F\xFF", "rel/%7F%FF"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(hostfs::PercentEncode(c.path), c.encoded);
    std::string decoded;
    EXPECT_TRUE(hostfs::PercentDecode(c.encoded, decoded));
    EXPECT_EQ(decoded, c.path);
  }
  std::string out;
  // An escape cut short and one with a letter that is no hex digit must both be refused, not
  // passed through as text.
  EXPECT_FALSE(hostfs::PercentDecode("/a%2", out));
  EXPECT_FALSE(hostfs::PercentDecode("/a%G0", out));
  // The path goes in plain, because TrashInfoText does the encoding itself; a caller that encoded
  // it first would get every percent sign encoded twice.
  EXPECT_EQ(hostfs::TrashInfoText("/a b", "2026-01-02T03:04:05"),
            "[Trash Info]\nPath=/a%20b\nDeletionDate=2026-01-02T03:04:05\n");
}

TEST(TrashTexts, NamesInTheTrashAreMadeUniqueAndFitTheHostsLimit) {
  const std::string longStem(250, 'x');
  // 122 two-byte characters: a cut at byte 241 would split the last one.
  std::string umlauts;
  for (int i = 0; i < 122; ++i) umlauts += "\xC3\xA4";
  // The long results come to 245 bytes, which with the ten of ".trashinfo" make 255, the usual
  // limit for a host file name. The stem pays for the number: 241 bytes without one, 239 with
  // ".7". The umlauts stop at 240 bytes, a whole 120 characters. An overlong "extension", as in
  // the last row, is cut like a stem and the number goes at the end.
  const struct {
    std::string name;
    uint32_t n;
    std::string expected;
  } cases[] = {
      {"a.bak", 1, "a.bak"},
      {"a.bak", 2, "a.2.bak"},
      {"a.tar.bak", 3, "a.tar.3.bak"},
      {".profile", 2, ".profile.2"},
      {"noext", 12, "noext.12"},
      {longStem + ".bak", 1, std::string(241, 'x') + ".bak"},
      {longStem + ".bak", 7, std::string(239, 'x') + ".7.bak"},
      {umlauts + ".bak", 1, umlauts.substr(0, 240) + ".bak"},
      {"a." + longStem, 2, "a." + std::string(241, 'x') + ".2"},
  };
  for (const auto& c : cases) {
    const std::string name = hostfs::TrashName(c.name, c.n);
    EXPECT_EQ(name, c.expected) << c.name.substr(0, 20) << " " << c.n;
    EXPECT_LE(name.size(), hostfs::kMaxTrashName);
  }
}

TEST(Trash, FoundEntriesGoIntoTheHomeTrashWithTheirInfo) {
  HostTree outside;
  outside.File("target.bak", "target");
  HostTree home;
  HostTree tree;
  tree.File("a.bak", "plain");
  tree.File("sub/my file%.bak", "alias");
  // Moving a file needs write permission on its directory, not on the file, and the mode must
  // arrive in the trash unchanged.
  tree.File("sub/B\xC3\xA4r.bak", "umlaut", 0444);  // read-only: moved all the same
  tree.Symlink("sub/link.bak", outside.Path("target.bak"));
  tree.File("keep.txt", "keep");
  RecordingSink sink;
  // Neither "data" nor "Trash" exists yet, so the first move has to make the parent as well as the
  // trash folder with its two subfolders.
  const std::string trash = home.Path("data/Trash");  // made on the first move
  Dos dos(TrashConfigOn(tree, trash, &sink));
  // The dates are written by the code under test, so the time is taken on both sides of the
  // deletions and each date must fall between the two.
  const std::string before = Now();
  EXPECT_THAT(DeleteAllFound(dos, "C:", "*.BAK"), ElementsAre("A.BAK"));
  // Byte 0x8E is Ä in code page 437, so that name fits 8.3 and is shown as itself, while the space
  // in "my file%.bak" forces an alias. The trash must keep the host's name, not this alias.
  EXPECT_THAT(DeleteAllFound(dos, "C:\\SUB", "*.BAK"), ElementsAre("B\x8E"
                                                                   "R.BAK",
                                                                   "LINK.BAK", "MYFILE~1.BAK"));
  const std::string after = Now();

  EXPECT_THAT(Names(tree.root()), ElementsAre("keep.txt", "sub"));
  EXPECT_THAT(Names(tree.Path("sub")), IsEmpty());
  EXPECT_THAT(Names(trash), ElementsAre("files", "info"));
  for (const char* folder : {"data/Trash", "data/Trash/files", "data/Trash/info"}) {
    EXPECT_EQ(home.Mode(folder), 0700u) << folder;
  }
  EXPECT_EQ(home.Read("data/Trash/files/a.bak"), "plain");
  EXPECT_EQ(home.Read("data/Trash/files/my file%.bak"), "alias");
  EXPECT_EQ(home.Read("data/Trash/files/B\xC3\xA4r.bak"), "umlaut");
  EXPECT_EQ(home.Mode("data/Trash/files/B\xC3\xA4r.bak"), 0444u);
  // The link itself, pointing where it pointed; its target untouched.
  char target[256] = {};
  ASSERT_GT(::readlink(home.Path("data/Trash/files/link.bak").c_str(), target, sizeof target), 0);
  EXPECT_EQ(std::string(target), outside.Path("target.bak"));
  EXPECT_EQ(outside.Read("target.bak"), "target");

  // The temporary directory's own path may hold characters that need encoding, so the expected
  // paths are encoded too instead of pasted in plain.
  const std::string sub = hostfs::PercentEncode(tree.Path("sub"));
  const struct {
    const char* info;
    std::string path;
  } infos[] = {
      {"data/Trash/info/a.bak.trashinfo", hostfs::PercentEncode(tree.Path("a.bak"))},
      {"data/Trash/info/my file%.bak.trashinfo", sub + "/my%20file%25.bak"},
      {"data/Trash/info/B\xC3\xA4r.bak.trashinfo", sub + "/B%C3%A4r.bak"},
      {"data/Trash/info/link.bak.trashinfo", sub + "/link.bak"},
  };
  for (const auto& i : infos) {
    EXPECT_EQ(InfoWithoutDate(home, i.info, before, after),
              "[Trash Info]\nPath=" + i.path + "\n\n");
    EXPECT_EQ(home.Mode(i.info), 0600u);
  }

  // The sink heard of each, in order, with where it went.
  ASSERT_EQ(sink.removals.size(), 4u);
  const Removal& first = sink.removals[0];
  EXPECT_EQ(first.label, "C:\\A.BAK");
  EXPECT_EQ(first.hostPath, tree.Path("a.bak"));
  EXPECT_EQ(first.size, 5u);
  EXPECT_TRUE(first.trashed);
  EXPECT_EQ(first.trashFolder, trash);
  EXPECT_EQ(first.trashName, "a.bak");
  // A rename keeps the inode, so the file now in the trash must carry the number the sink was
  // given for the entry. The directory's number is that of the place it was taken from, here the
  // drive's root.
  struct stat st {};
  ASSERT_EQ(::lstat(home.Path("data/Trash/files/a.bak").c_str(), &st), 0);
  EXPECT_EQ(first.id.ino, st.st_ino);
  ASSERT_EQ(::stat(tree.root().c_str(), &st), 0);
  EXPECT_EQ(first.dirId.ino, st.st_ino);
  // The label uses the DOS alias while the host path keeps the real name, so a reader of the
  // records can match either one.
  EXPECT_EQ(sink.removals[3].label, "C:\\SUB\\MYFILE~1.BAK");
  EXPECT_EQ(sink.removals[3].hostPath, tree.Path("sub/my file%.bak"));
}

TEST(Trash, NamesTakenInTheTrashGiveNamesOfTheirOwn) {
  HostTree home;
  // Each number up to 3 is taken in a different way: "a.bak" in both folders, "a.2.bak" by an info
  // file alone, "a.3.bak" by a file alone. A name is free only if neither folder holds it, which
  // makes 4 the first one usable and 5 the next.
  home.File("Trash/files/a.bak", "older");
  home.File("Trash/info/a.bak.trashinfo", "[Trash Info]\n");
  home.File("Trash/info/a.2.bak.trashinfo", "an info file without its file");
  home.File("Trash/files/a.3.bak", "a file without its info file");
  HostTree tree;
  tree.File("a.bak", "first");
  tree.File("d/a.bak", "second");
  RecordingSink sink;
  Dos dos(TrashConfigOn(tree, home.Path("Trash"), &sink));
  EXPECT_THAT(DeleteAllFound(dos, "C:", "A.BAK"), ElementsAre("A.BAK"));
  EXPECT_THAT(DeleteAllFound(dos, "C:\\D", "A.BAK"), ElementsAre("A.BAK"));
  EXPECT_EQ(home.Read("Trash/files/a.bak"), "older");
  EXPECT_EQ(home.Read("Trash/files/a.4.bak"), "first");
  EXPECT_EQ(home.Read("Trash/files/a.5.bak"), "second");
  EXPECT_EQ(home.Read("Trash/info/a.2.bak.trashinfo"), "an info file without its file");
  EXPECT_EQ(home.Read("Trash/files/a.3.bak"), "a file without its info file");
  // Passing over number 3 must not leave an info file behind, as that would seem to describe the
  // unrelated file already there.
  EXPECT_FALSE(home.Exists("Trash/info/a.3.bak.trashinfo"));
  EXPECT_TRUE(home.Exists("Trash/info/a.4.bak.trashinfo"));
  EXPECT_TRUE(home.Exists("Trash/info/a.5.bak.trashinfo"));
  ASSERT_EQ(sink.removals.size(), 2u);
  EXPECT_EQ(sink.removals[1].trashName, "a.5.bak");
  // Each move was announced before it was made, under the name it then took.
  EXPECT_THAT(sink.events, ElementsAre("trashing a.4.bak", "removed C:\\A.BAK", "trashing a.5.bak",
                                       "removed C:\\D\\A.BAK"));
}

// A move that cannot be recorded is not made.
TEST(Trash, AMoveTheSinkCannotRecordIsNotMade) {
  HostTree home;
  HostTree tree;
  tree.File("a.bak", "stays");
  RecordingSink sink;
  // The sink now turns down each announcement, which comes before the rename, so the entry can
  // still be left untouched.
  sink.recordMoves = false;
  Dos dos(TrashConfigOn(tree, home.Path("Trash"), &sink));
  EXPECT_THAT(DeleteAllFound(dos, "C:", "A.BAK"), IsEmpty());
  EXPECT_EQ(tree.Read("a.bak"), "stays");
  // Empty folders show that nothing prepared for the move outlives the refusal, in particular no
  // info file for an entry that is still in its place.
  EXPECT_THAT(Names(home.Path("Trash/files")), IsEmpty());
  EXPECT_THAT(Names(home.Path("Trash/info")), IsEmpty());
  ASSERT_EQ(sink.events.size(), 2u);
  EXPECT_EQ(sink.events[0], "trashing a.bak");
  EXPECT_THAT(sink.events[1], ::testing::StartsWith("refused C:\\A.BAK: the journal"));
}

// An entry swapped in between the look and the move is moved back, and nothing stays in the
// trash for it.
TEST(Trash, AnEntrySwappedInAtTheLastMomentGoesBack) {
  HostTree home;
  HostTree tree;
  tree.File("a.bak", "found");
  RecordingSink sink;
  // The sink calls this while the move is being announced, after the entry was compared with the
  // one found and before the rename. The swap can then be noticed only by looking at what arrived
  // in the trash.
  sink.whileTrashing = [&] {
    tree.Remove("a.bak");
    tree.File("a.bak", "swapped in");
  };
  Dos dos(TrashConfigOn(tree, home.Path("Trash"), &sink));
  EXPECT_THAT(DeleteAllFound(dos, "C:", "A.BAK"), IsEmpty());
  EXPECT_EQ(tree.Read("a.bak"), "swapped in");
  EXPECT_THAT(Names(home.Path("Trash/files")), IsEmpty());
  EXPECT_THAT(Names(home.Path("Trash/info")), IsEmpty());
  // The second event takes back the first, so whoever keeps the announcements knows that no entry
  // stands under that name.
  EXPECT_THAT(sink.events, ElementsAre("trashing a.bak", "not trashed a.bak"));
}

// Whatever keeps an entry from the trash keeps it where it was: it is neither deleted nor
// changed, no info file is left behind, and the sink hears nothing.
TEST(Trash, WhatCannotBeMovedStaysWhereItWas) {
  struct Case {
    const char* what;
    std::function<void(HostTree& tree, HostTree& home)> prepare;  // before the search
    std::function<void(HostTree& tree)> change;                   // after it
    int error;
    const char* content;  // what a.bak holds afterwards
    std::string why;      // the end of the reason the sink hears; empty: none
  };
  const Case cases[] = {
      {"the entry replaced since it was found", [](HostTree&, HostTree&) {},
       [](HostTree& tree) {
         // Removing and making the file again may give the new one the freed inode number, so a
         // check by that number alone could take it for the one found.
         tree.Remove("d/a.bak");
         tree.File("d/a.bak", "replacement");
       },
       kAccessDenied, "replacement", ""},
      {"the home trash is a symlink",
       [](HostTree&, HostTree& home) {
         // The link leads to a real, usable folder, so a move that followed it would succeed; the
         // check of "elsewhere" below would then find files in it.
         home.Dir("elsewhere");
         home.Symlink("Trash", home.Path("elsewhere"));
       },
       [](HostTree&) {}, kAccessDenied, "found", "/Trash is a symbolic link"},
      {"the home trash's files/ is a file",
       [](HostTree&, HostTree& home) { home.File("Trash/files", "no folder"); }, [](HostTree&) {},
       kAccessDenied, "found", "/Trash/files is no folder"},
      {"the home trash's info/ open to others",
       [](HostTree&, HostTree& home) {
         home.Dir("Trash/info");
         // The info folder is fine but for its mode, and the expected reason quotes that mode in
         // octal.
         home.Chmod("Trash/info", 0777);
       },
       [](HostTree&) {}, kAccessDenied, "found",
       "/Trash/info may be written by others (mode 0777)"},
      {"the home trash's files/ a symlink",
       [](HostTree&, HostTree& home) {
         home.Dir("elsewhere");
         // A proper info folder leaves the symlink as the single thing wrong, so the refusal must
         // name files/ and nothing else.
         home.Dir("Trash/info");
         home.Symlink("Trash/files", home.Path("elsewhere"));
       },
       [](HostTree&) {}, kAccessDenied, "found", "/Trash/files is a symbolic link"},
      {"the entry lies in the trash itself",
       [](HostTree& tree, HostTree&) { tree.File("d/a.bak", "found"); }, [](HostTree&) {},
       kAccessDenied, "found", "it lies in the trash folder"},
  };
  for (const Case& c : cases) {
    HostTree home;
    HostTree tree;
    tree.File("d/a.bak", "found");
    c.prepare(tree, home);
    RecordingSink sink;
    // The last case: the drive's directory D is the trash's files/.
    const bool inTrash = std::string(c.what).find("trash itself") != std::string::npos;
    Dos dos(TrashConfigOn(tree, inTrash ? tree.root() : home.Path("Trash"), &sink));
    FindRecord found;
    ASSERT_TRUE(dos.FindFirst("C:\\D\\A.BAK", attr::kAll, found)) << c.what;
    // The change falls between search and delete, so the record still describes the old entry,
    // whereas the preparation above was in place before Dos was made.
    c.change(tree);
    EXPECT_FALSE(dos.DeleteFound("C:\\D\\A.BAK", found)) << c.what;
    EXPECT_EQ(dos.TakeError(), c.error) << c.what;
    EXPECT_EQ(tree.Read("d/a.bak"), c.content) << c.what;
    EXPECT_THAT(sink.removals, IsEmpty()) << c.what;
    EXPECT_THAT(Names(home.Path("Trash/info")), IsEmpty()) << c.what;
    EXPECT_THAT(Names(home.Path("elsewhere")), IsEmpty()) << c.what;
    // A refusal reaches the sink as an event with its reason, although the removals stay empty.
    // The case without a reason asks nothing about events.
    if (!c.why.empty()) {
      ASSERT_FALSE(sink.events.empty()) << c.what;
      EXPECT_THAT(sink.events.back(), ::testing::StartsWith("refused C:\\D\\A.BAK: ")) << c.what;
      EXPECT_THAT(sink.events.back(), ::testing::HasSubstr(c.why)) << c.what;
    }
  }
}

// Another user's trash folders are never used, and a folder is checked again before each move.
TEST(Trash, OnlyTrashFoldersOfTheUsersAloneAreUsed) {
  if (::geteuid() != 0) GTEST_SKIP() << "giving folders to another user needs root";
  struct Case {
    const char* folder;   // below the home trash's parent
    bool afterFirstMove;  // given away after a first move, rather than before the run
  };
  // The last two rows share a folder but differ in time: one gives it away before the run, the
  // other after a move has already gone through it.
  const Case cases[] = {
      {"Trash", false}, {"Trash/files", false}, {"Trash/info", false}, {"Trash/info", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.folder) + (c.afterFirstMove ? ", after a first move" : ""));
    HostTree home;
    HostTree tree;
    tree.File("a.bak", "first");
    tree.File("b.bak", "second");
    home.Dir("Trash/files");
    home.Dir("Trash/info");
    home.Chmod("Trash", 0700);
    // Root can write into these folders whoever owns them, so the host would not stop the move; a
    // refusal has to come from the comparison of owners.
    const auto giveAway = [&] { ASSERT_EQ(::chown(home.Path(c.folder).c_str(), 65534, 65534), 0); };
    if (!c.afterFirstMove) giveAway();
    RecordingSink sink;
    Dos dos(TrashConfigOn(tree, home.Path("Trash"), &sink));
    const std::vector<std::string> first = DeleteAllFound(dos, "C:", "A.BAK");
    if (c.afterFirstMove) {
      EXPECT_THAT(first, ElementsAre("A.BAK"));
      // The same Dos goes on after this, so a folder found good for the first move must not be
      // taken as good for the second.
      giveAway();
    } else {
      EXPECT_THAT(first, IsEmpty());
      EXPECT_EQ(tree.Read("a.bak"), "first");
    }
    EXPECT_THAT(DeleteAllFound(dos, "C:", "B.BAK"), IsEmpty());
    EXPECT_EQ(tree.Read("b.bak"), "second");
    ASSERT_FALSE(sink.events.empty());
    EXPECT_THAT(sink.events.back(),
                ::testing::HasSubstr(home.Path(c.folder) + " belongs to another user (uid 65534)"));
  }
}

TEST(Trash, AnEntryTheHostRefusesToMoveStays) {
  HostTree home;
  HostTree tree;
  tree.File("locked/a.bak", "stays");
  ::chmod(tree.Path("locked").c_str(), 0555);  // nobody may take entries from here
  // The unprivileged user needs a home where it can make its trash; otherwise the delete would
  // fail for that reason and the locked directory would go untested.
  ASSERT_EQ(::chown(home.root().c_str(), 65534, 65534), 0);
  // The number returned tells which step went wrong: 1 the search, 2 a delete that went through, 3
  // a refusal with another error. No sink is given, so trashing must also cope without one.
  const int result = RunAsNobody([&] {
    Dos dos(TrashConfigOn(tree, home.Path("Trash"), nullptr));
    FindRecord found;
    if (!dos.FindFirst("C:\\LOCKED\\A.BAK", attr::kAll, found)) return 1;
    if (dos.DeleteFound("C:\\LOCKED\\A.BAK", found)) return 2;
    return dos.TakeError() == kAccessDenied ? 0 : 3;
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(tree.Read("locked/a.bak"), "stays");
  EXPECT_THAT(Names(home.Path("Trash/files")), IsEmpty());
  EXPECT_THAT(Names(home.Path("Trash/info")), IsEmpty());
}

TEST(Trash, WithoutTheTrashTheSinkHearsOfEveryEntryDeleted) {
  HostTree tree;
  tree.File("a.bak", "12345678");
  tree.File("b.bak", "x");
  RecordingSink sink;
  Config config = ConfigOn(tree);
  config.removals = &sink;
  Dos dos(std::move(config));
  FindRecord a;
  FindRecord b;
  // Both entries are found before either is deleted, so the second record is out of date by the
  // time it is used, and the sink must hear of the first alone.
  ASSERT_TRUE(dos.FindFirst("C:\\A.BAK", attr::kAll, a));
  ASSERT_TRUE(dos.FindFirst("C:\\B.BAK", attr::kAll, b));
  tree.Remove("b.bak");
  tree.File("b.bak", "replaced");
  EXPECT_TRUE(dos.DeleteFound("C:\\A.BAK", a));
  EXPECT_FALSE(dos.DeleteFound("C:\\B.BAK", b));
  ASSERT_EQ(sink.removals.size(), 1u);
  EXPECT_EQ(sink.removals[0].hostPath, tree.Path("a.bak"));
  EXPECT_EQ(sink.removals[0].size, 8u);
  EXPECT_FALSE(sink.removals[0].trashed);
  EXPECT_EQ(sink.removals[0].id.ino, a.id.ino);
  EXPECT_FALSE(tree.Exists("a.bak"));
}

// An entry on another file system than the home trash goes into that file system's own trash:
// $topdir/.Trash/$uid when the administrator made a sticky .Trash, else $topdir/.Trash-$uid;
// its Path= is relative to the top directory.
TEST(Trash, AnotherFileSystemHasATrashOfItsOwn) {
  const std::string uid = std::to_string(::getuid());
  struct Case {
    const char* what;
    std::function<void(HostTree& top)> prepare;
    std::string folder;  // below the top directory; empty: nothing is moved
  };
  // A .Trash that is unsuitable, or an unsuitable user's folder inside it, makes the search go on
  // to .Trash-$uid. That one is the last choice: if it is a symlink, open to others or has a bad
  // subfolder, the entry stays where it is.
  const Case cases[] = {
      {"nothing there yet", [](HostTree&) {}, ".Trash-" + uid},
      {"a sticky .Trash",
       [](HostTree& top) {
         top.Dir(".Trash");
         top.Chmod(".Trash", 01777);
       },
       ".Trash/" + uid},
      {".Trash without the sticky bit",
       [](HostTree& top) {
         top.Dir(".Trash");
         top.Chmod(".Trash", 0777);
       },
       ".Trash-" + uid},
      {".Trash a symlink to a sticky folder",
       [](HostTree& top) {
         top.Dir("shared");
         top.Chmod("shared", 01777);
         top.Symlink(".Trash", "shared");
       },
       ".Trash-" + uid},
      {".Trash-$uid a symlink",
       [&](HostTree& top) {
         top.Dir("elsewhere");
         top.Symlink(".Trash-" + uid, "elsewhere");
       },
       ""},
      {".Trash-$uid open to others",
       [&](HostTree& top) {
         top.Dir(".Trash-" + uid);
         top.Chmod(".Trash-" + uid, 0777);
       },
       ""},
      {".Trash-$uid/info a symlink",
       [&](HostTree& top) {
         top.Dir("elsewhere");
         top.Dir(".Trash-" + uid + "/files");
         // With the folder itself private and files/ in order, the linked info/ is the one thing
         // left to refuse.
         top.Chmod(".Trash-" + uid, 0700);
         top.Symlink(".Trash-" + uid + "/info", top.Path("elsewhere"));
       },
       ""},
      {"the user's folder in a sticky .Trash open to others",
       [&](HostTree& top) {
         top.Dir(".Trash/" + uid);
         top.Chmod(".Trash", 01777);
         top.Chmod(".Trash/" + uid, 0777);
       },
       ".Trash-" + uid},
  };
  for (const Case& c : cases) {
    HostTree home;
    HostTree top;
    // The tmpfs makes the tree a file system apart from the home's. It is declared after its tree
    // and before Dos, so on leaving the scope Dos goes first, then the mount, then the directory
    // under it.
    const ScopedMount memory("none", top.root(), "tmpfs", 0);
    if (!memory.mounted()) GTEST_SKIP() << "mounting is not possible here";
    top.File("drive/sub/a b.bak", "found");
    c.prepare(top);
    HostTree unusedTree;
    Config config = ConfigOn(unusedTree);
    // The drive starts one level below the mount's top, which separates the two: the trash must
    // appear beside "drive", and the recorded path must begin with "drive/".
    config.drives = DriveMapWith({{'C', top.Path("drive")}});
    config.trash = true;
    config.homeTrash = home.Path("Trash");
    RecordingSink sink;
    config.removals = &sink;
    Dos dos(std::move(config));
    const std::string before = Now();
    const std::vector<std::string> gone = DeleteAllFound(dos, "C:\\SUB", "*.BAK");
    const std::string after = Now();
    // The home trash must not even be created, since no rename from this file system could reach
    // it.
    EXPECT_FALSE(home.Exists("Trash")) << c.what;
    EXPECT_THAT(Names(top.Path("elsewhere")), IsEmpty()) << c.what;
    EXPECT_THAT(Names(top.Path("shared")), IsEmpty()) << c.what;
    if (c.folder.empty()) {
      EXPECT_THAT(gone, IsEmpty()) << c.what;
      EXPECT_EQ(top.Read("drive/sub/a b.bak"), "found") << c.what;
      continue;
    }
    EXPECT_THAT(gone, ElementsAre("AB~1.BAK")) << c.what;
    EXPECT_EQ(top.Read(c.folder + "/files/a b.bak"), "found") << c.what;
    EXPECT_EQ(InfoWithoutDate(top, c.folder + "/info/a b.bak.trashinfo", before, after),
              "[Trash Info]\nPath=drive/sub/a%20b.bak\n\n")
        << c.what;
    EXPECT_EQ(top.Mode(c.folder), 0700u) << c.what;
    ASSERT_EQ(sink.removals.size(), 1u) << c.what;
    EXPECT_EQ(sink.removals[0].trashFolder, top.Path(c.folder)) << c.what;
  }
}

TEST(Trash, TheTrashOfADriveAtItsTopIsNoPartOfTheRun) {
  HostTree home;
  HostTree top;
  const ScopedMount memory("none", top.root(), "tmpfs", 0);
  if (!memory.mounted()) GTEST_SKIP() << "mounting is not possible here";
  const std::string folder = ".Trash-" + std::to_string(::getuid());
  top.File("a.bak", "first");
  HostTree unusedTree;
  Config config = ConfigOn(unusedTree);
  config.drives = DriveMapWith({{'C', top.root()}});
  config.trash = true;
  config.homeTrash = home.Path("Trash");
  {
    // The configuration is copied, not moved, because the second run needs it too. The block ends
    // the first Dos, so the second has to recognise the trash folder from the host alone.
    Dos dos(config);
    EXPECT_THAT(DeleteAllFound(dos, "C:", "*.BAK"), ElementsAre("A.BAK"));
  }
  // The next run finds the trashed file in the drive's own trash folder and leaves it there.
  Dos dos(config);
  // With "a.bak" gone the trash folder is the one entry left. Its alias is read from the listing
  // because the host name contains the user's number.
  const std::vector<std::string> folders = Find(dos, "C:\\*.*");
  ASSERT_EQ(folders.size(), 1u);
  const std::string files = "C:\\" + folders[0] + "\\FILES";
  EXPECT_THAT(DeleteAllFound(dos, files, "*.BAK"), IsEmpty());
  EXPECT_EQ(top.Read(folder + "/files/a.bak"), "first");
  EXPECT_THAT(Names(top.Path(folder + "/info")), ElementsAre("a.bak.trashinfo"));
}

// A bind mount of a folder on the home trash's file system: no rename crosses it, so its
// entries go to the trash at the bind mount's top.
TEST(Trash, ABindMountOfTheHomeFileSystemUsesTheTrashAtItsTop) {
  HostTree home;
  HostTree tree;
  tree.File("real/a.bak", "found");
  tree.Dir("bound");
  // Both paths show the same files with the same device number, so comparing devices would suggest
  // the home trash is within reach; the rename would still fail, because the mounts differ.
  const ScopedMount bind(tree.Path("real"), tree.Path("bound"), nullptr, MS_BIND);
  if (!bind.mounted()) GTEST_SKIP() << "mounting is not possible here";
  HostTree unusedTree;
  Config config = ConfigOn(unusedTree);
  config.drives = DriveMapWith({{'C', tree.Path("bound")}});
  config.trash = true;
  config.homeTrash = home.Path("Trash");
  Dos dos(std::move(config));
  EXPECT_THAT(DeleteAllFound(dos, "C:", "*.BAK"), ElementsAre("A.BAK"));
  // What is written at the top of "bound" appears under "real", where it can be read after the
  // move.
  const std::string folder = "real/.Trash-" + std::to_string(::getuid());
  EXPECT_EQ(tree.Read(folder + "/files/a.bak"), "found");
  // The first 24 characters are the 13 of the heading line and the 11 of "Path=a.bak" with its
  // newline, which leaves out the date. The path is relative to the top of the mount, not to the
  // file system's own root.
  EXPECT_EQ(tree.Read(folder + "/info/a.bak.trashinfo").substr(0, 24),
            "[Trash Info]\nPath=a.bak\n");
  EXPECT_THAT(Names(home.Path("Trash/files")), IsEmpty());
}

}  // namespace
}  // namespace vk::dos::test
