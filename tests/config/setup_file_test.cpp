#include "config/setup_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/drive_c.h"
#include "support/temp_dir.h"

namespace vk::config {
namespace {

// Records which message the user would get.
class Recorder : public SetupFileMessages {
 public:
  void DriveNotReady() override { said.push_back("drive not ready"); }
  void FileNotFound(std::string_view programDir) override {
    said.push_back("not found in " + std::string(programDir));
  }
  void FileUnreadable(std::string_view path) override {
    said.push_back("unreadable " + std::string(path));
  }
  void Loaded() override { said.push_back("loaded"); }
  void NoRoom() override { said.push_back("no room"); }
  void WriteFailed(std::string_view path) override {
    said.push_back("write failed " + std::string(path));
  }
  void Saved(std::string_view path) override { said.push_back("saved " + std::string(path)); }
  std::vector<std::string> said;
};

using Said = std::vector<std::string>;

using test::DriveC;

std::string Bytes(const SettingsRecord& settings) {
  return std::string(reinterpret_cast<const char*>(&settings), sizeof settings);
}

// A record whose bytes behind the lengths hold remains of longer texts.
SettingsRecord Unusual() {
  SettingsRecord settings;
  InstallDefaultSettings(settings);
  settings.scanMode = kScanAll;
  settings.confirm[1] = kConfirmNever;
  settings.mask[2].Assign("LONGMASK");
  settings.mask[2].Assign("AB");
  settings.ext[2].Assign("OLD");
  settings.ext[2].Assign("O");
  settings.ext[8].Assign("$$$");
  return settings;
}

TEST(SetupFile, SavedAndLoadedAgainGivesTheSameBytes) {
  test::TempDir c;
  c.Dir("TOOLS");
  dos::Dos dos(DriveC(c));
  Configuration saved{Unusual(), false};
  Recorder recorder;
  ASSERT_TRUE(SaveSetupFile(dos, "C:\\TOOLS", saved, &recorder));
  EXPECT_TRUE(saved.setupFileUsed);
  EXPECT_EQ(recorder.said, Said{"saved C:\\TOOLS\\VESKARO.CFG"});
  EXPECT_EQ(c.Read("TOOLS/VESKARO.CFG"), Bytes(saved.settings));
  EXPECT_FALSE(c.Exists("TOOLS/VESKARO.$$$"));
  EXPECT_FALSE(c.Exists("$$$$$$$.$$$"));

  Configuration loaded;
  InstallDefaultSettings(loaded.settings);
  ASSERT_TRUE(LoadSetupFile(dos, "C:\\TOOLS", loaded, &recorder));
  EXPECT_TRUE(loaded.setupFileUsed);
  EXPECT_EQ(Bytes(loaded.settings), Bytes(saved.settings));
  EXPECT_EQ(recorder.said.back(), "loaded");
}

TEST(SetupFile, SavingReplacesAnOlderFile) {
  test::TempDir c;
  c.File("VESKARO.CFG", std::string(300, 'x'));
  dos::Dos dos(DriveC(c));
  Configuration configuration{Unusual(), false};
  ASSERT_TRUE(SaveSetupFile(dos, "C:", configuration, nullptr));
  EXPECT_EQ(c.Read("VESKARO.CFG"), Bytes(configuration.settings));
}

TEST(SetupFile, AShortFileReplacesOnlyTheStartOfTheRecord) {
  test::TempDir c;
  const SettingsRecord unusual = Unusual();
  c.File("VESKARO.CFG", Bytes(unusual).substr(0, 50));
  dos::Dos dos(DriveC(c));
  Configuration configuration;
  InstallDefaultSettings(configuration.settings);
  const std::string before = Bytes(configuration.settings);
  ASSERT_TRUE(LoadSetupFile(dos, "C:", configuration, nullptr));
  EXPECT_TRUE(configuration.setupFileUsed);
  EXPECT_EQ(Bytes(configuration.settings), Bytes(unusual).substr(0, 50) + before.substr(50));
}

TEST(SetupFile, ALongerFileGivesOnlyItsFirstRecord) {
  test::TempDir c;
  const SettingsRecord unusual = Unusual();
  c.File("VESKARO.CFG", Bytes(unusual) + std::string(127, '\x01'));
  dos::Dos dos(DriveC(c));
  Configuration configuration;
  ASSERT_TRUE(LoadSetupFile(dos, "C:", configuration, nullptr));
  EXPECT_EQ(Bytes(configuration.settings), Bytes(unusual));
}

TEST(SetupFile, WithoutAFileOrADriveTheSettingsStay) {
  test::TempDir c;
  c.Dir("EMPTY");
  c.Dir("ODD/VESKARO.CFG");
  dos::Dos dos(DriveC(c));
  struct Case {
    std::string programDir;
    Said said;
  };
  const Case cases[] = {
      {"C:\\EMPTY", {"not found in C:\\EMPTY"}},
      {"C:\\ODD", {"not found in C:\\ODD"}},  // a directory of that name is no setup file
      {"C:\\MISSING", {"not found in C:\\MISSING"}},
      {"A:", {"drive not ready"}},
      {"Q:\\TOOLS", {"drive not ready"}},
  };
  for (const Case& k : cases) {
    for (bool withMessages : {false, true}) {
      Configuration configuration;
      InstallDefaultSettings(configuration.settings);
      const std::string before = Bytes(configuration.settings);
      Recorder recorder;
      EXPECT_FALSE(
          LoadSetupFile(dos, k.programDir, configuration, withMessages ? &recorder : nullptr));
      EXPECT_FALSE(configuration.setupFileUsed);
      EXPECT_EQ(Bytes(configuration.settings), before);
      EXPECT_EQ(recorder.said, withMessages ? k.said : Said{}) << k.programDir;
    }
  }
}

// A damaged file's mode bytes: every confirmation but 0 is read as "&Immer", every scan mode but
// 0 as 1, and so they are saved again; 0 and 1 are read as they stand.
TEST(SetupFile, DamagedModeBytesAreReadAsAskingAndAllDirectories) {
  struct Case {
    uint8_t stored;
    uint8_t confirm;
    uint8_t scanMode;
  };
  const Case cases[] = {{0, kConfirmNever, kScanWithoutExtensions},
                        {1, kConfirmAlways, kScanAll},
                        {2, kConfirmAlways, kScanAll},
                        {5, kConfirmAlways, kScanAll},
                        {0x80, kConfirmAlways, kScanAll},
                        {0xFF, kConfirmAlways, kScanAll}};
  for (const Case& k : cases) {
    SCOPED_TRACE(static_cast<int>(k.stored));
    test::TempDir c;
    std::string bytes(kSettingsSize, '\0');
    bytes[0] = static_cast<char>(k.stored);
    for (std::size_t i = 1; i <= 9; ++i) bytes[i] = static_cast<char>(k.stored);
    c.File("VESKARO.CFG", bytes);
    dos::Dos dos(DriveC(c));
    Configuration configuration;
    ASSERT_TRUE(LoadSetupFile(dos, "C:", configuration, nullptr));
    EXPECT_EQ(configuration.settings.scanMode, k.scanMode);
    for (uint8_t confirm : configuration.settings.confirm) EXPECT_EQ(confirm, k.confirm);
    ASSERT_TRUE(SaveSetupFile(dos, "C:", configuration, nullptr));
    const std::string saved = c.Read("VESKARO.CFG");
    EXPECT_EQ(static_cast<uint8_t>(saved[0]), k.scanMode);
    EXPECT_EQ(static_cast<uint8_t>(saved[5]), k.confirm);
  }
}

TEST(SetupFile, AnAllEmptyFileLeavesNoActiveRule) {
  test::TempDir c;
  c.File("VESKARO.CFG", std::string(127, '\0'));
  dos::Dos dos(DriveC(c));
  Configuration configuration;
  InstallDefaultSettings(configuration.settings);
  ASSERT_TRUE(LoadSetupFile(dos, "C:", configuration, nullptr));
  EXPECT_FALSE(configuration.settings.AnyRuleActive());
}

TEST(SetupFile, NoRoomOnTheDriveWritesNothing) {
  test::TempDir c;
  dos::Dos dos(DriveC(c));
  Configuration configuration{Unusual(), false};
  Recorder recorder;
  EXPECT_FALSE(SaveSetupFile(dos, "A:", configuration, &recorder));
  EXPECT_FALSE(configuration.setupFileUsed);
  EXPECT_EQ(recorder.said, Said{"no room"});
}

// The checks that need a permission denied run without root; each returns a bit mask of what
// went wrong, 0 when all is well.
TEST(SetupFile, AFailedWriteKeepsTheOldFileAndTheSettings) {
  test::TempDir c;
  c.Chmod(".", 0777);
  c.File("TOOLS/VESKARO.CFG", "old settings");
  c.Chmod("TOOLS", 0555);
  const int result = test::RunUnprivileged([&] {
    dos::Dos dos(DriveC(c));
    Configuration configuration{Unusual(), false};
    const std::string before = Bytes(configuration.settings);
    Recorder recorder;
    int wrong = 0;
    if (SaveSetupFile(dos, "C:\\TOOLS", configuration, &recorder)) wrong |= 1;
    if (configuration.setupFileUsed) wrong |= 2;
    if (Bytes(configuration.settings) != before) wrong |= 4;
    if (recorder.said != Said{"write failed C:\\TOOLS\\VESKARO.CFG"}) wrong |= 8;
    return wrong;
  });
  c.Chmod("TOOLS", 0755);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(c.Read("TOOLS/VESKARO.CFG"), "old settings");
  EXPECT_FALSE(c.Exists("TOOLS/VESKARO.$$$"));
  EXPECT_FALSE(c.Exists("$$$$$$$.$$$"));
}

TEST(SetupFile, AFileThatCannotBeOpenedIsNotTakenAsLoaded) {
  test::TempDir c;
  c.File("VESKARO.CFG", std::string(127, '\0'));
  c.Chmod("VESKARO.CFG", 0000);
  const int result = test::RunUnprivileged([&] {
    dos::Dos dos(DriveC(c));
    Configuration configuration;
    InstallDefaultSettings(configuration.settings);
    Recorder recorder;
    int wrong = 0;
    if (LoadSetupFile(dos, "C:", configuration, &recorder)) wrong |= 1;
    if (configuration.setupFileUsed) wrong |= 2;
    if (!configuration.settings.AnyRuleActive()) wrong |= 4;
    if (recorder.said != Said{"unreadable C:\\VESKARO.CFG"}) wrong |= 8;
    return wrong;
  });
  EXPECT_EQ(result, 0);
}

}  // namespace
}  // namespace vk::config
