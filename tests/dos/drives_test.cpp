// The drive map, the drive services, current directories and the program's own path.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "dos/host_tree.h"

namespace vk::dos::test {
namespace {

using ::testing::ElementsAre;

// The drives the program's drive table holds: those that select-drive makes current, each letter
// selected and the current drive read back, as the table is built.
std::string SelectableDrives(Dos& dos) {
  std::string table;
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    const char saved = dos.CurrentDrive();
    dos.SelectDrive(letter);
    if (dos.CurrentDrive() == letter) table.push_back(letter);
    dos.SelectDrive(saved);
  }
  dos.ClearError();
  return table;
}

// "C=/home" for each drive of a map.
std::vector<std::string> Described(const std::vector<DriveMapping>& map) {
  std::vector<std::string> lines;
  for (const DriveMapping& drive : map)
    lines.push_back(std::string(1, drive.letter) + "=" + drive.hostRoot);
  return lines;
}

TEST(DriveMap, GivenDrivesReplaceTheHardDrivesAndFloppiesStay) {
  EXPECT_THAT(Described(DriveMapWith({{'d', "/srv"}, {'C', "/home"}})),
              ElementsAre("A=", "B=", "C=/home", "D=/srv"));
  EXPECT_THAT(Described(DriveMapWith({{'A', "/mnt/floppy"}})), ElementsAre("A=/mnt/floppy", "B="));
}

TEST(DriveMap, DefaultHasEmptyFloppiesTheRootAndDisksInOrder) {
  const std::vector<DriveMapping> map = DefaultDriveMap();
  ASSERT_GE(map.size(), 3u);
  EXPECT_THAT(Described({map[0], map[1], map[2]}), ElementsAre("A=", "B=", "C=/"));
  for (std::size_t i = 3; i < map.size(); ++i) {
    EXPECT_EQ(map[i].letter, static_cast<char>('A' + i));
    struct stat st {};
    EXPECT_EQ(::stat(map[i].hostRoot.c_str(), &st), 0) << map[i].hostRoot;
    EXPECT_TRUE(S_ISDIR(st.st_mode)) << map[i].hostRoot;
    EXPECT_NE(map[i].hostRoot.rfind("/proc", 0), 0u) << map[i].hostRoot;
  }
}

TEST(Drives, ServicesOfMappedFloppyAndMissingDrives) {
  HostTree tree;
  Dos dos(ConfigOn(tree));
  EXPECT_EQ(SelectableDrives(dos), "ABC");
  EXPECT_EQ(dos.CurrentDrive(), 'C');
  EXPECT_GT(dos.DiskSize('C'), 0);
  EXPECT_GE(dos.DiskFree('c'), 0);
  EXPECT_LE(dos.DiskFree('C'), dos.DiskSize('C'));
  EXPECT_EQ(dos.LastError(), kOk);
  EXPECT_EQ(dos.DiskSize('A'), -1);
  EXPECT_EQ(dos.TakeError(), kNotReady);
  EXPECT_EQ(dos.DiskFree('B'), -1);
  EXPECT_EQ(dos.DiskSize('Q'), -1);
  EXPECT_EQ(dos.TakeError(), kInvalidDrive);
  // A drive whose directory is not there is a drive of the table, but not ready.
  Config config = ConfigOn(tree);
  config.drives.push_back({'D', tree.Path("missing")});
  Dos withMissing(std::move(config));
  EXPECT_EQ(SelectableDrives(withMissing), "ABCD");
  EXPECT_EQ(withMissing.DiskSize('D'), -1);
  EXPECT_EQ(withMissing.TakeError(), kNotReady);
}

TEST(Drives, TheWorkingDirectoryIsTheCurrentDriveAndDirectory) {
  HostTree c;
  HostTree d;
  d.Dir("projects/long directory");
  Config config = ConfigOn(c, d);
  config.hostWorkingDirectory = d.Path("projects/long directory");
  Dos dos(config);
  EXPECT_EQ(dos.CurrentDrive(), 'D');
  EXPECT_EQ(dos.CurrentDirectory('D'), "D:\\PROJECTS\\LONGDI~1");
  EXPECT_EQ(dos.CurrentDirectory('C'), "C:\\");
  // Off every drive: the first hard drive at its root.
  config.hostWorkingDirectory = "/";
  Dos offDrives(config);
  EXPECT_EQ(offDrives.CurrentDrive(), 'C');
  EXPECT_EQ(offDrives.CurrentDirectory('D'), "D:\\");
}

TEST(Drives, ChangeDirectoryAndRelativePaths) {
  HostTree tree;
  tree.File("work/sub/file.txt");
  tree.File("top.txt");
  Dos dos(ConfigOn(tree));
  EXPECT_TRUE(dos.ChangeDirectory("C:\\WORK"));
  EXPECT_EQ(dos.CurrentDirectory('C'), "C:\\WORK");
  EXPECT_TRUE(dos.ChangeDirectory("sub\\"));
  EXPECT_EQ(dos.CurrentDirectory('C'), "C:\\WORK\\SUB");
  EXPECT_THAT(Find(dos, "*.*", 0), ElementsAre("FILE.TXT"));
  EXPECT_THAT(Find(dos, "C:..\\..\\*.TXT", 0), ElementsAre("TOP.TXT"));
  EXPECT_EQ(dos.HostPath("FILE.TXT"), tree.Path("work/sub/file.txt"));
  for (const char* bad : {"C:\\NONE", "C:\\TOP.TXT", "C:\\..", "Q:\\", ""}) {
    EXPECT_FALSE(dos.ChangeDirectory(bad)) << bad;
    EXPECT_NE(dos.TakeError(), kOk) << bad;
  }
  EXPECT_EQ(dos.CurrentDirectory('C'), "C:\\WORK\\SUB");
  EXPECT_TRUE(dos.ChangeDirectory("\\"));
  EXPECT_EQ(dos.CurrentDirectory('C'), "C:\\");
  EXPECT_FALSE(dos.ChangeDirectory("A:\\"));
  EXPECT_EQ(dos.TakeError(), kNotReady);
  EXPECT_EQ(dos.CurrentDrive(), 'C');
}

TEST(Drives, ProgramPathOnAMappedDriveOrOnADriveOfItsOwn) {
  HostTree tree;
  tree.File("build dir/veskaro", "", 0755);
  HostTree elsewhere;
  elsewhere.File("veskaro", "", 0755);
  elsewhere.File("VESKARO.HLP");
  Config config = ConfigOn(tree);
  config.hostExecutable = tree.Path("build dir/veskaro");
  EXPECT_EQ(Dos(config).ProgramPath(), "C:\\BUILDD~1\\VESKARO");
  config.hostExecutable = elsewhere.Path("veskaro");
  Dos dos(config);
  EXPECT_EQ(dos.ProgramPath(), "D:\\VESKARO");
  // The program's files are reached by their paths, its setup file can be written there...
  EXPECT_THAT(Find(dos, "D:\\*.*"), ElementsAre("VESKARO", "VESKARO.HLP"));
  EXPECT_GT(dos.DiskFree('D'), 0);
  const int setup = dos.Create("D:\\VESKARO.CFG");
  ASSERT_GE(setup, 0) << dos.LastError();
  EXPECT_TRUE(dos.Close(setup));
  EXPECT_TRUE(elsewhere.Exists("VESKARO.CFG"));
  // ...but D: is none of the user's drives: never selected, so no drive table holds it.
  EXPECT_EQ(SelectableDrives(dos), "ABC");
  dos.SelectDrive('D');
  EXPECT_EQ(dos.TakeError(), kInvalidDrive);
  EXPECT_EQ(dos.CurrentDrive(), 'C');
  // The running test program itself, from /proc/self/exe.
  config.hostExecutable.clear();
  EXPECT_FALSE(Dos(config).ProgramPath().empty());
}

// An installed program: its directory (in the user's folders) is a drive of its own, even when
// a mapped drive holds it; its files are written there, and a file read at that drive's root
// that is not there comes from the installed data folder.
TEST(Drives, AnInstalledProgramReadsItsDataFolderThroughItsOwnDirectory) {
  HostTree tree;
  tree.Dir("home/.config/veskaro");
  HostTree data;
  data.File("VESKARO.HLP", "help");
  data.Dir("SUB");
  data.File("SUB/X.TXT");
  Config config = ConfigOn(tree);
  config.hostExecutable = data.Path("veskaro");
  config.programDirectory = tree.Path("home/.config/veskaro");
  config.programDataDirectory = data.path();
  Dos dos(config);
  EXPECT_EQ(dos.ProgramPath(), "D:\\VESKARO");
  EXPECT_EQ(SelectableDrives(dos), "ABC");
  uint8_t attributes = 0;
  EXPECT_TRUE(dos.GetAttributes("D:\\VESKARO.HLP", attributes));
  const auto readAll = [&](std::string_view path) {
    const int handle = dos.Open(path, Access::kRead);
    std::string text(64, '\0');
    const int64_t got = handle < 0 ? -1 : dos.Read(handle, text.data(), text.size());
    if (handle >= 0) dos.Close(handle);
    dos.ClearError();
    return got < 0 ? std::string("(none)") : text.substr(0, static_cast<std::size_t>(got));
  };
  EXPECT_EQ(readAll("D:\\VESKARO.HLP"), "help");
  EXPECT_EQ(readAll("D:\\SUB\\X.TXT"), "(none)");  // only the root reads through
  // The setup file is written to the user's folder and read from there.
  EXPECT_FALSE(dos.GetAttributes("D:\\VESKARO.CFG", attributes));
  const int setup = dos.Create("D:\\VESKARO.CFG");
  ASSERT_GE(setup, 0) << dos.LastError();
  EXPECT_EQ(dos.Write(setup, "mine", 4), 4);
  EXPECT_TRUE(dos.Close(setup));
  EXPECT_EQ(tree.Read("home/.config/veskaro/VESKARO.CFG"), "mine");
  EXPECT_EQ(readAll("D:\\VESKARO.CFG"), "mine");
  // The data folder is read only: deleting its files through the drive finds nothing.
  EXPECT_FALSE(dos.Delete("D:\\VESKARO.HLP"));
  EXPECT_TRUE(data.Exists("VESKARO.HLP"));
}

}  // namespace
}  // namespace vk::dos::test
