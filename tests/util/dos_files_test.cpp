#include "util/dos_files.h"

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/drive_c.h"
#include "support/headless_pc.h"
#include "support/temp_dir.h"
#include "util/drive_table.h"
#include "util/drives.h"
#include "util/program_path.h"

namespace vk::util {
namespace {

using test::DriveC;

TEST(FileExists, OnlyFilesCount) {
  test::TempDir c;
  c.File("WORK/KUNDE.TXT", "x");
  c.Symlink("WORK/LINK.TXT", "KUNDE.TXT");
  dos::Dos dos(DriveC(c));
  EXPECT_TRUE(FileExists(dos, "C:\\WORK\\KUNDE.TXT"));
  EXPECT_TRUE(FileExists(dos, "c:\\work\\kunde.txt"));
  EXPECT_TRUE(FileExists(dos, "C:\\WORK\\LINK.TXT"));
  EXPECT_FALSE(FileExists(dos, "C:\\WORK"));
  EXPECT_FALSE(FileExists(dos, "C:\\WORK\\MISSING.TXT"));
  EXPECT_FALSE(FileExists(dos, "C:\\NOWHERE\\KUNDE.TXT"));
  EXPECT_FALSE(FileExists(dos, "A:\\KUNDE.TXT"));
  EXPECT_FALSE(FileExists(dos, ""));
  EXPECT_EQ(dos.LastError(), dos::kOk);
}

TEST(EraseFile, DeletesEveryKindOfFileAndAnswersWhetherItIsGone) {
  test::TempDir c;
  c.File("WORK/PLAIN.BAK", "x");
  c.File("WORK/RO.BAK", "x");
  c.Chmod("WORK/RO.BAK", 0444);
  c.File("TARGET.TXT", "keep");
  c.Symlink("WORK/LINK.BAK", "../TARGET.TXT");
  c.Fifo("WORK/PIPE.BAK");
  dos::Dos dos(DriveC(c));
  EXPECT_TRUE(EraseFile(dos, "C:\\WORK\\PLAIN.BAK"));
  EXPECT_TRUE(EraseFile(dos, "C:\\WORK\\RO.BAK"));
  EXPECT_TRUE(EraseFile(dos, "C:\\WORK\\LINK.BAK"));
  EXPECT_TRUE(EraseFile(dos, "C:\\WORK\\PIPE.BAK"));
  EXPECT_FALSE(c.Exists("WORK/PLAIN.BAK"));
  EXPECT_FALSE(c.Exists("WORK/RO.BAK"));
  EXPECT_FALSE(c.Exists("WORK/LINK.BAK"));
  EXPECT_FALSE(c.Exists("WORK/PIPE.BAK"));
  EXPECT_EQ(c.Read("TARGET.TXT"), "keep");  // the link went, not what it pointed to
  // A path that names nothing is gone already.
  EXPECT_TRUE(EraseFile(dos, "C:\\WORK\\MISSING.BAK"));
  EXPECT_EQ(dos.LastError(), dos::kOk);
}

TEST(EraseFile, FollowsADeepPathToTheEnd) {
  test::TempDir c;
  std::string host;
  std::string path = "C:";
  for (int i = 0; i < 12; ++i) {
    host += "DIRECTRY/";
    path += "\\DIRECTRY";
  }
  c.File(host + "DEEP.BAK", "x");
  c.File(host.substr(0, host.size() - 9) + "DEEP.BAK", "x");
  path += "\\DEEP.BAK";
  ASSERT_GT(path.size(), 79u);
  dos::Dos dos(DriveC(c));
  EXPECT_TRUE(EraseFile(dos, path));
  EXPECT_FALSE(c.Exists(host + "DEEP.BAK"));
  EXPECT_TRUE(c.Exists(host.substr(0, host.size() - 9) + "DEEP.BAK"));
}

TEST(EraseFile, AFileThatCannotGoKeepsItsPermissions) {
  test::TempDir c;
  c.File("OPEN/RO.BAK", "x");
  c.Chmod("OPEN/RO.BAK", 0444);
  c.Chmod("OPEN", 0777);
  c.File("LOCKED/RO.BAK", "x");
  c.Chmod("LOCKED/RO.BAK", 0444);
  c.Chmod("LOCKED", 0555);
  // Without root: a read-only file in a writable directory goes, one in a locked directory stays.
  const int result = test::RunUnprivileged([&] {
    dos::Dos dos(DriveC(c));
    return (EraseFile(dos, "C:\\OPEN\\RO.BAK") ? 1 : 0) +
           (EraseFile(dos, "C:\\LOCKED\\RO.BAK") ? 2 : 0);
  });
  c.Chmod("LOCKED", 0755);
  EXPECT_EQ(result, 1);
  EXPECT_FALSE(c.Exists("OPEN/RO.BAK"));
  EXPECT_TRUE(c.Exists("LOCKED/RO.BAK"));
  EXPECT_EQ(c.Mode("LOCKED/RO.BAK"), 0444u);
}

// A file that was found and is to go: only what the program deleted, or what has really
// vanished from where it was found, counts as gone.
TEST(EraseFile, AFoundFileIsGoneOnlyWhenDeletedOrVanished) {
  struct Case {
    const char* what;
    void (*change)(test::TempDir& c);
    bool gone;
    const char* left;  // where the file is afterwards, if anywhere
  };
  const Case cases[] = {
      {"nothing changed", [](test::TempDir&) {}, true, nullptr},
      {"deleted by someone else", [](test::TempDir& c) { ::unlink(c.Path("WORK/X.BAK").c_str()); },
       true, nullptr},
      {"its directory removed",
       [](test::TempDir& c) {
         ::unlink(c.Path("WORK/X.BAK").c_str());
         ::rmdir(c.Path("WORK").c_str());
       },
       true, nullptr},
      {"its directory behind a symlink now",
       [](test::TempDir& c) {
         ::rename(c.Path("WORK").c_str(), c.Path("REAL").c_str());
         c.Symlink("WORK", "REAL");
       },
       false, "REAL/X.BAK"},
      {"its directory moved away",
       [](test::TempDir& c) { ::rename(c.Path("WORK").c_str(), c.Path("MOVED").c_str()); }, false,
       "MOVED/X.BAK"},
  };
  for (const Case& k : cases) {
    test::TempDir c;
    c.File("WORK/X.BAK", "x");
    dos::Dos dos(DriveC(c));
    dos::FindRecord found;
    ASSERT_TRUE(dos.FindFirst("C:\\WORK\\*.BAK", dos::attr::kAll, found)) << k.what;
    k.change(c);
    EXPECT_EQ(EraseFile(dos, "C:\\WORK\\X.BAK", found), k.gone) << k.what;
    EXPECT_EQ(dos.LastError(), dos::kOk) << k.what;
    if (k.left != nullptr) {
      EXPECT_EQ(c.Read(k.left), "x") << k.what;
    }
    // The same by the path alone, once the cache asks the host again: a path that no longer
    // leads to the directory is no proof.
    if (!k.gone) {
      ::usleep(150 * 1000);
      EXPECT_FALSE(EraseFile(dos, "C:\\WORK\\X.BAK")) << k.what;
      EXPECT_EQ(c.Read(k.left), "x") << k.what;
    }
  }
}

TEST(EraseFile, AFoundFileBehindAMountIsNotGone) {
  test::TempDir c;
  c.File("WORK/X.BAK", "x");
  c.Dir("OTHER");
  dos::Dos dos(DriveC(c));
  dos::FindRecord found;
  ASSERT_TRUE(dos.FindFirst("C:\\WORK\\*.BAK", dos::attr::kAll, found));
  if (::mount(c.Path("OTHER").c_str(), c.Path("WORK").c_str(), nullptr, MS_BIND, nullptr) != 0) {
    GTEST_SKIP() << "mounting is not possible here";
  }
  const bool gone = EraseFile(dos, "C:\\WORK\\X.BAK", found);
  ::usleep(150 * 1000);  // by the path alone, once the cache asks the host again
  const bool goneByPath = EraseFile(dos, "C:\\WORK\\X.BAK");
  ::umount2(c.Path("WORK").c_str(), MNT_DETACH);
  EXPECT_FALSE(gone);
  EXPECT_FALSE(goneByPath);
  EXPECT_EQ(c.Read("WORK/X.BAK"), "x");
}

TEST(DriveReady, MappedDirectoriesAreReadyFloppiesWithoutMediumAreNot) {
  test::TempDir c;
  dos::Dos dos(DriveC(c));
  EXPECT_TRUE(DriveReady(dos, 'C'));
  EXPECT_TRUE(DriveReady(dos, 'c'));
  EXPECT_FALSE(DriveReady(dos, 'A'));
  EXPECT_FALSE(DriveReady(dos, 'Q'));
  EXPECT_EQ(dos.LastError(), dos::kOk);
}

TEST(DriveHasRoom, ProbesTheRootAndLeavesNothingBehind) {
  test::TempDir c;
  dos::Dos dos(DriveC(c));
  EXPECT_TRUE(DriveHasRoom(dos, 'C', 127));
  EXPECT_FALSE(c.Exists("$$$$$$$.$$$"));
  EXPECT_FALSE(DriveHasRoom(dos, 'C', INT64_MAX));
  EXPECT_FALSE(c.Exists("$$$$$$$.$$$"));
  EXPECT_FALSE(DriveHasRoom(dos, 'A', 127));
  EXPECT_FALSE(DriveHasRoom(dos, 'Q', 127));
  EXPECT_EQ(dos.LastError(), dos::kOk);
}

TEST(DriveHasRoom, NeverDeletesAFileItDidNotCreate) {
  test::TempDir c;
  c.File("$$$$$$$.$$$", "someone else's");
  dos::Dos dos(DriveC(c));
  EXPECT_FALSE(DriveHasRoom(dos, 'C', 127));
  EXPECT_EQ(c.Read("$$$$$$$.$$$"), "someone else's");
}

TEST(DriveHasRoom, AWriteProtectedDriveHasNoRoom) {
  test::TempDir c;
  test::TempDir d;
  c.Chmod(".", 0555);
  d.Chmod(".", 0777);
  const int result = test::RunUnprivileged([&] {
    dos::Config config;
    config.drives = {{'C', c.path()}, {'D', d.path()}};
    dos::Dos dos(config);
    return (DriveHasRoom(dos, 'C', 127) ? 1 : 0) + (DriveHasRoom(dos, 'D', 127) ? 2 : 0);
  });
  c.Chmod(".", 0755);
  EXPECT_EQ(result, 2);
  EXPECT_FALSE(d.Exists("$$$$$$$.$$$"));
}

TEST(DirectoryUsable, TheDirectoryPartMustExistAndBeWellFormed) {
  test::TempDir c;
  c.Dir("WORK/SUB");
  dos::Dos dos(DriveC(c));
  ASSERT_TRUE(dos.ChangeDirectory("C:\\WORK"));
  struct Case {
    std::string path;
    bool usable;
  };
  const Case cases[] = {
      {"", true},
      {"C:\\", true},
      {"C:", true},
      {"C:\\WORK\\", true},
      {"C:\\WORK\\SUB\\", true},
      {"C:\\WORK\\SUB", true},
      {"SUB\\", true},
      {"\\WORK\\", true},
      {"C:\\MISSING\\", false},
      {"C:\\WORK", true},
      {"C:\\WORK\\\\SUB\\", false},
      {"A:\\", false},
      {"Q:\\", false},
      {"C:\\WORK\\X.TXT", true},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(DirectoryUsable(dos, k.path), k.usable) << "'" << k.path << "'";
    EXPECT_EQ(dos.CurrentDirectory('C'), "C:\\WORK") << k.path;
    EXPECT_EQ(dos.CurrentDrive(), 'C');
  }
}

TEST(CopyFileTo, CopiesBlockByBlock) {
  test::TempDir c;
  std::string content;
  for (int i = 0; i < 5000; ++i) content += static_cast<char>(i * 7);
  c.File("SOURCE.DAT", content);
  test::HeadlessPc h({.drives = {{'C', c.path()}}});
  h.pc.SetMaxAvail(1000);  // a buffer of 1000 bytes: the file needs five blocks
  EXPECT_TRUE(CopyFileTo(h.pc, "C:\\SOURCE.DAT", "C:\\COPY.DAT"));
  EXPECT_EQ(c.Read("COPY.DAT"), content);
  EXPECT_FALSE(CopyFileTo(h.pc, "C:\\MISSING.DAT", "C:\\OTHER.DAT"));
  EXPECT_FALSE(c.Exists("OTHER.DAT"));
  h.pc.SetMaxAvail(0);
  EXPECT_FALSE(CopyFileTo(h.pc, "C:\\SOURCE.DAT", "C:\\NONE.DAT"));
  EXPECT_EQ(h.pc.dos().LastError(), dos::kOk);
}

TEST(CopyFileTo, SendsTheBytesToAPrinterPort) {
  test::TempDir c;
  c.File("LIST.TXT", "line 1\r\nline 2\r\n");
  test::HeadlessPc h({.drives = {{'C', c.path()}}, .lpt = {c.Path("printer.out"), "", ""}});
  EXPECT_TRUE(CopyFileTo(h.pc, "C:\\LIST.TXT", "LPT1"));
  EXPECT_EQ(c.Read("printer.out"), "line 1\r\nline 2\r\n");
}

TEST(BuildDriveTable, ListsTheMappedLettersWithoutGaps) {
  test::TempDir c;
  test::TempDir e;
  test::TempDir g;
  dos::Config config;
  config.drives = {{'A', ""}, {'B', ""}, {'C', c.path()}, {'E', e.path()}, {'G', g.path()}};
  config.hostWorkingDirectory = e.path();
  config.hostExecutable = c.File("VESKARO", "");
  dos::Dos dos(config);
  const DriveTable table = BuildDriveTable(dos);
  ASSERT_EQ(table.count, 5);
  EXPECT_EQ(std::string(table.letters.data(), 5), "ABCEG");
  for (std::size_t i = 5; i < table.letters.size(); ++i) EXPECT_EQ(table.letters[i], 0);
  EXPECT_EQ(table.Letter(3), 'C');
  EXPECT_EQ(table.Letter(5), 'G');
  EXPECT_EQ(table.Letter(6), 0);
  EXPECT_EQ(table.Letter(0), 0);
  EXPECT_EQ(table.PositionOf('E'), 4);
  EXPECT_EQ(table.PositionOf('D'), 0);
  EXPECT_EQ(dos.CurrentDrive(), 'E');  // left as it was
}

// The program's own drive, when its directory lies on none of the user's drives, is not one of
// them: it holds the setup file, but no menu or run offers it.
TEST(BuildDriveTable, LeavesOutTheProgramsOwnDrive) {
  test::TempDir c;
  test::TempDir program;
  program.File("NOTES.BAK", "");
  dos::Config config = DriveC(c);
  config.hostExecutable = program.File("veskaro", "");
  dos::Dos dos(config);
  EXPECT_EQ(ProgramDirectory(dos), "D:");
  const DriveTable table = BuildDriveTable(dos);
  EXPECT_EQ(std::string(table.letters.data(), table.count), "ABC");
  EXPECT_EQ(table.PositionOf('D'), 0);
  EXPECT_TRUE(DriveHasRoom(dos, 'D', 127));
  EXPECT_TRUE(FileExists(dos, "D:\\NOTES.BAK"));
}

TEST(ProgramDirectory, DirectoryOfTheProgramWithoutTrailingBackslash) {
  test::TempDir c;
  dos::Config config = DriveC(c);
  config.hostExecutable = c.File("TOOLS/veskaro", "");
  dos::Dos inTools(config);
  EXPECT_EQ(ProgramDirectory(inTools), "C:\\TOOLS");
  EXPECT_EQ(ProgramBaseName(inTools), "VESKARO");
  config.hostExecutable = c.File("veskaro", "");
  dos::Dos inRoot(config);
  EXPECT_EQ(ProgramDirectory(inRoot), "C:");
  EXPECT_EQ(ProgramBaseName(inRoot), "VESKARO");
}

}  // namespace
}  // namespace vk::util
