// The removal of an entry of a directory of the tree: only what is still the entry found and no
// directory goes, a symlink as the link; the sink hears of what went, and of a move into the
// trash before it is made; a move the sink cannot record is not made.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "hostfs/removals.h"
#include "hostfs/trash_info.h"
#include "support/recording_sink.h"
#include "support/temp_dir.h"

namespace vk::hostfs {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::StartsWith;

using vk::test::RecordingSink;

// Removes entries through Removals on a real directory and checks the outcome from three sides:
// the error and stat returned, what the recording sink heard, and what the host holds afterwards.
// Rig builds a tree of a root and DOCS, and its Remove passes on the identity a test took earlier
// with IdOf, so a test can change the entry in between. Some cases delete and others move into a
// trash inside the same temporary directory. The sink's recordMoves switch decides whether a move
// may go ahead.
Identity IdOf(const std::string& path) {
  HostStat st;
  EXPECT_EQ(StatAt(AT_FDCWD, path.c_str(), st), 0) << path;
  return st.id;
}

std::vector<std::string> Names(const std::string& path) {
  std::vector<std::string> names;
  DIR* dir = ::opendir(path.c_str());
  // An unreadable directory gives one made-up name, so a test that expects no entries fails
  // instead of passing by mistake.
  if (dir == nullptr) return {"(cannot read " + path + ")"};
  while (const dirent* e = ::readdir(dir)) {
    if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) {
      names.emplace_back(e->d_name);
    }
  }
  ::closedir(dir);
  // readdir promises no order, and the tests compare whole lists.
  std::sort(names.begin(), names.end());
  return names;
}

// The entries of a directory, sorted: "name/" for a directory, "name=content" for a file.
std::vector<std::string> Entries(const vk::test::TempDir& tree, const std::string& dir) {
  std::vector<std::string> entries;
  for (const std::string& name : Names(tree.Path(dir))) {
    const std::string path = tree.Path(dir + "/" + name);
    HostStat st;
    EXPECT_EQ(StatAt(AT_FDCWD, path.c_str(), st), 0) << path;
    // Contents are listed along with names, so a file swapped for another of the same name shows
    // up.
    entries.push_back(IsDirectory(st) ? name + "/" : name + "=" + tree.Read(dir + "/" + name));
  }
  return entries;
}

// Drive C: on a temporary directory, and its directory DOCS, open in the tree; deleting, or
// with `trash` moving into a home trash in the same directory.
struct Rig {
  // Members are built in the order they are declared, not as written here: the directory first,
  // then the sink and homeTrash, and removals last, as it needs both.
  explicit Rig(bool trash = false)
      : homeTrash(trash ? RealPath(dir.path()) + "/home/.local/share/Trash" : ""),
        removals(trash, homeTrash, &sink) {
    drive.hostRoot = RealPath(dir.path());
    drive.letter = 'C';
    UniqueFd fd(::open(drive.hostRoot.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    HostStat st;
    EXPECT_EQ(StatFd(fd.get(), st), 0);
    drive.dev = st.id.dev;
    root->drive = &drive;
    tree.AddRoot(root, std::move(fd), st);
    // The directory is made on the host before its node is opened. The node is linked to its
    // parent by hand, as EnsureOpen finds it by its name below the parent.
    dir.Dir("docs");
    auto made = std::make_shared<HostDir>();
    made->drive = &drive;
    made->parent = root.get();
    made->hostName = PackedName("docs");
    // Only a plain pointer is kept; the root owns the node once it is added.
    docs = made.get();
    root->AddChild(std::move(made));
    EXPECT_EQ(tree.EnsureOpen(*docs), 0);
  }
  ~Rig() {
    // Settled while the tree and its descriptors still stand; only then does the tree let go of
    // them.
    removals.Settle();
    tree.LetGoAll();
  }
  static std::string RealPath(const std::string& path) {
    char* real = ::realpath(path.c_str(), nullptr);
    // A std::string cannot be made from a null pointer, so a failed realpath gives an empty path.
    const std::string result = real != nullptr ? real : "";
    ::free(real);
    return result;
  }
  // The label is the same whatever `name` is: it is only what the sink is told, while `name` and
  // `expected` pick the entry.
  int Remove(const char* name, const Identity& expected, HostStat& st) {
    return removals.Remove(tree, *docs, name, expected, "C:\\DOCS\\F.TXT", st);
  }

  vk::test::TempDir dir;
  RecordingSink sink;
  std::string homeTrash;
  DriveRoot drive;
  DirTree tree{{}, nullptr, nullptr};
  std::shared_ptr<HostDir> root = std::make_shared<HostDir>();
  HostDir* docs = nullptr;
  Removals removals;
};

TEST(Removals, OnlyTheEntryFoundGoesAndNoDirectory) {
  struct Case {
    const char* what;
    std::function<Identity(vk::test::TempDir&)> make;  // makes docs/f.txt, answers the one found
    int error;
    mode_t seen;                       // the kind of entry the look before the removal saw
    std::vector<std::string> remains;  // in docs/ afterwards (Entries)
  };
  const Case cases[] = {
      {"a regular file goes",
       [](vk::test::TempDir& d) { return IdOf(d.File("docs/f.txt", "12345")); },
       0,
       S_IFREG,
       {}},
      {"a directory under the name stays",
       [](vk::test::TempDir& d) { return IdOf(d.Dir("docs/f.txt")); },
       ESTALE,
       S_IFDIR,
       {"f.txt/"}},
      {"another file put in its place stays",
       [](vk::test::TempDir& d) {
         // The file found is renamed and not deleted, so its inode number stays taken and the
         // other file cannot come to look like it.
         const Identity found = IdOf(d.File("docs/f.txt", "found"));
         EXPECT_EQ(::rename(d.Path("docs/f.txt").c_str(), d.Path("docs/f.old").c_str()), 0);
         d.File("docs/f.txt", "other");
         return found;
       },
       ESTALE,
       S_IFREG,
       {"f.old=found", "f.txt=other"}},
      {"a file gone",
       [](vk::test::TempDir& d) {
         // Nothing is left to look at here, so the stat handed back must still have mode 0.
         const Identity found = IdOf(d.File("docs/f.txt", "x"));
         EXPECT_EQ(::unlink(d.Path("docs/f.txt").c_str()), 0);
         return found;
       },
       ENOENT,
       0,
       {}},
      {"a symlink goes as the link",
       [](vk::test::TempDir& d) {
         // The identity is the link's own. The target, in the same directory, must still be there
         // with its content.
         d.File("docs/target", "kept");
         return IdOf(d.Symlink("docs/f.txt", "target"));
       },
       0,
       S_IFLNK,
       {"target=kept"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Rig rig;
    const Identity found = c.make(rig.dir);
    HostStat before;
    // The result is not checked, as the entry is missing in one case; `before` is used only where
    // the removal succeeds.
    StatAt(rig.docs->fd.get(), "f.txt", before);
    HostStat st;
    EXPECT_EQ(rig.Remove("f.txt", found, st), c.error);
    EXPECT_EQ(st.mode & S_IFMT, c.seen);
    rig.removals.Settle();
    EXPECT_EQ(Entries(rig.dir, "docs"), c.remains);
    // A removal that finds another entry, a directory or nothing tells the sink nothing at all,
    // not even of a refusal.
    if (c.error != 0) {
      EXPECT_THAT(rig.sink.events, IsEmpty());
      continue;
    }
    ASSERT_EQ(rig.sink.removals.size(), 1u);
    const Removal& r = rig.sink.removals[0];
    EXPECT_EQ(r.label, "C:\\DOCS\\F.TXT");
    EXPECT_EQ(r.hostPath, rig.drive.hostRoot + "/docs/f.txt");
    EXPECT_EQ(r.driveRoot, rig.drive.hostRoot);
    EXPECT_EQ(r.driveLetter, 'C');
    // For the symlink this is 6, the length of "target", and not the 4 bytes of the file it leads
    // to.
    EXPECT_EQ(r.size, before.size);
    EXPECT_TRUE(r.id.SameAs(found));
    EXPECT_TRUE(r.dirId.SameAs(rig.docs->id));
    EXPECT_FALSE(r.trashed);
  }
}

// The entry is moved into the home trash on its file system, with its info file.
TEST(Removals, IntoTheTrashTheSinkHearsOfTheMoveBeforeItIsMade) {
  Rig rig(true);
  const Identity found = IdOf(rig.dir.File("docs/f.txt", "abc"));
  // Taken just before and just after the removal, so that the date in the info file must lie
  // between the two.
  const std::string before = TrashDate(std::time(nullptr));
  HostStat st;
  ASSERT_EQ(rig.Remove("f.txt", found, st), 0);
  const std::string after = TrashDate(std::time(nullptr));

  EXPECT_FALSE(rig.dir.Exists("docs/f.txt"));
  const std::string trash = "home/.local/share/Trash";
  EXPECT_EQ(rig.dir.Read(trash + "/files/f.txt"), "abc");
  // The same identity shows that the file was moved and not copied.
  EXPECT_TRUE(IdOf(rig.dir.Path(trash + "/files/f.txt")).SameAs(found));
  const std::string info = rig.dir.Read(trash + "/info/f.txt.trashinfo");
  std::string original;
  // The path is read back with InfoPathOf, so the test does not depend on how the info file
  // encodes it.
  EXPECT_TRUE(InfoPathOf(info, original)) << info;
  EXPECT_EQ(original, rig.drive.hostRoot + "/docs/f.txt");
  const std::size_t date = info.find("\nDeletionDate=");
  ASSERT_NE(date, std::string::npos) << info;
  // "\nDeletionDate=" is 14 characters long, the line break included, so the value starts at date
  // + 14. Its length is taken from `before`, which has the same format.
  const std::string when = info.substr(date + 14, before.size());
  // The dates run from the year down to the second with fixed widths, so comparing them as text
  // compares the times.
  EXPECT_LE(before, when);
  EXPECT_LE(when, after);

  // The order is the point: the sink hears of the move first and of the removal after it.
  EXPECT_THAT(rig.sink.events, ElementsAre("trashing f.txt", "removed C:\\DOCS\\F.TXT"));
  ASSERT_EQ(rig.sink.removals.size(), 1u);
  EXPECT_TRUE(rig.sink.removals[0].trashed);
  EXPECT_EQ(rig.sink.removals[0].trashFolder, rig.homeTrash);
  EXPECT_EQ(rig.sink.removals[0].trashName, "f.txt");
}

TEST(Removals, AMoveTheSinkCannotRecordIsNotMade) {
  Rig rig(true);
  // From here on the sink answers that it could not record a move.
  rig.sink.recordMoves = false;
  const Identity found = IdOf(rig.dir.File("docs/f.txt", "abc"));
  HostStat st;
  EXPECT_EQ(rig.Remove("f.txt", found, st), EIO);
  EXPECT_EQ(rig.dir.Read("docs/f.txt"), "abc");
  // Names gives an entry for a folder it cannot read, so both folders must exist and be empty: no
  // info file stays behind for a move that was not made.
  EXPECT_THAT(Names(rig.homeTrash + "/files"), IsEmpty());
  EXPECT_THAT(Names(rig.homeTrash + "/info"), IsEmpty());
  // Unlike the failures in the first test, this one is told to the sink as a refusal. Only its
  // beginning is compared, as the reason follows the colon.
  ASSERT_EQ(rig.sink.events.size(), 2u);
  EXPECT_EQ(rig.sink.events[0], "trashing f.txt");
  EXPECT_THAT(rig.sink.events[1], StartsWith("refused C:\\DOCS\\F.TXT: "));
  EXPECT_THAT(rig.sink.removals, IsEmpty());
}

}  // namespace
}  // namespace vk::hostfs
