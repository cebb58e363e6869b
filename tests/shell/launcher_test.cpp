#include "host/launch/launcher.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "codepage/cp437.h"
#include "support/temp_dir.h"

namespace vk::host {
namespace {

using Action = LaunchOptions::Action;
using Args = std::vector<std::string>;

TEST(Launcher, OptionsStandAnywhereBeforeTheirEnd) {
  test::TempDir c;
  struct Case {
    Args args;
    Action action;
    Args dosArgs;
    std::string driveC;  // the directory of drive C: when one is given
  };
  const std::string dir = c.path();
  const std::string real = std::filesystem::canonical(dir);
  const Case cases[] = {
      {{}, Action::kRun, {}, ""},
      {{"C:", "AUTO"}, Action::kRun, {"C:", "AUTO"}, ""},
      {{"--drive", "C=" + dir, "ALLE", "AUTO"}, Action::kRun, {"ALLE", "AUTO"}, real},
      {{"--drive", "C=" + dir, "C:", "AUTO"}, Action::kRun, {"C:", "AUTO"}, real},
      // An option behind a DOS parameter is still an option: the run is on the drive it maps.
      {{"C:", "--drive", "C=" + dir}, Action::kRun, {"C:"}, real},
      {{"c:", "--drive=C=" + dir, "auto"}, Action::kRun, {"c:", "auto"}, real},
      {{"C:", "--help"}, Action::kHelp, {}, ""},
      {{"-h"}, Action::kHelp, {}, ""},
      {{"ALLE", "-V"}, Action::kVersion, {}, ""},
      // "--" ends the options and is not passed on; what follows is passed on as it is.
      {{"--", "-x"}, Action::kRun, {"-x"}, ""},
      {{"--", "--help"}, Action::kRun, {"--help"}, ""},
      {{"C:", "--", "--drive", "C=" + dir}, Action::kRun, {"C:", "--drive", "C=" + dir}, ""},
      {{"--adapter", "mono", "--", "--", "C:"}, Action::kRun, {"--", "C:"}, ""},
      {{"--help"}, Action::kHelp, {}, ""},
      {{"--version", "C:"}, Action::kVersion, {}, ""},
      {{"--drive=C=" + dir, "--help"}, Action::kHelp, {}, ""},
      {{"--undo"}, Action::kUndo, {}, ""},
      {{"--trash", "--undo"}, Action::kUndo, {}, ""},
      {{"--undo", "--help"}, Action::kHelp, {}, ""},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(::testing::PrintToString(k.args));
    const LaunchOptions options = ParseLaunchArguments(k.args);
    EXPECT_EQ(options.action, k.action) << options.error;
    EXPECT_EQ(options.dosArgs, k.dosArgs);
    if (k.action == Action::kRun) {
      ASSERT_EQ(options.drives.size(), k.driveC.empty() ? 0u : 1u);
      if (!k.driveC.empty()) {
        EXPECT_EQ(options.drives[0].hostRoot, k.driveC);
      }
    }
  }
}

TEST(Launcher, BadOptionsGiveOneLineOfError) {
  test::TempDir c;
  const Args cases[] = {
      {"--verbose"},
      {"-x"},
      {"C:", "AUTO", "-x"},
      {"-"},
      {"-hV"},
      {"--drive"},
      {"--drive", "C"},
      {"--drive", "C:" + c.path()},
      {"--drive", "1=" + c.path()},
      {"--drive", "C=" + c.path() + "/missing"},
      {"--drive", "C=" + c.File("file.txt")},
      {"--drive", "C=" + c.path(), "--drive", "c=" + c.path()},
      {"--adapter", "hercules"},
      {"--lpt1"},
      {"--help=yes"},
      {"--trash=yes"},
      {"--undo=1"},
      {"--undo", "C:"},
      {"C:", "AUTO", "--undo"},
      {"--log"},
      {"--log="},
      {"--jobs"},
      {"--jobs", "0"},
      {"--jobs", "65"},
      {"--jobs", "4x"},
      {"--jobs=-1"},
  };
  for (const Args& args : cases) {
    const LaunchOptions options = ParseLaunchArguments(args);
    EXPECT_EQ(options.action, Action::kError) << ::testing::PrintToString(args);
    EXPECT_FALSE(options.error.empty());
    EXPECT_EQ(options.error.find('\n'), std::string::npos) << options.error;
  }
  // An unknown option is named.
  EXPECT_NE(ParseLaunchArguments({"C:", "-x"}).error.find("'-x'"), std::string::npos);
  EXPECT_NE(ParseLaunchArguments({"--verbose=2"}).error.find("'--verbose'"), std::string::npos);
  EXPECT_EQ(kExitUsage, 2);
}

TEST(Launcher, DrivesPortsAndAdapter) {
  test::TempDir c;
  test::TempDir e;
  const LaunchOptions options =
      ParseLaunchArguments({"--drive", "c=" + c.path(), "--drive=E=" + e.path() + "/.", "--lpt1",
                            "|lp -o raw", "--lpt3=/tmp/port3", "--adapter=ega", "C:"});
  ASSERT_EQ(options.action, Action::kRun) << options.error;
  ASSERT_EQ(options.drives.size(), 2u);
  EXPECT_EQ(options.drives[0].letter, 'C');
  EXPECT_EQ(options.drives[0].hostRoot, std::filesystem::canonical(c.path()));
  EXPECT_EQ(options.drives[1].letter, 'E');
  EXPECT_EQ(options.drives[1].hostRoot, std::filesystem::canonical(e.path())) << "resolved";
  EXPECT_EQ(options.lpt[0], "|lp -o raw");
  EXPECT_EQ(options.lpt[1], "");
  EXPECT_EQ(options.lpt[2], "/tmp/port3");
  EXPECT_EQ(options.adapter, pc::Adapter::kEga);
  EXPECT_EQ(options.dosArgs, Args{"C:"});

  // The given drives replace the hard drives; A: and B: stay floppies without a medium.
  const dos::Config config = options.DosConfig();
  ASSERT_EQ(config.drives.size(), 4u);
  EXPECT_EQ(config.drives[0].letter, 'A');
  EXPECT_EQ(config.drives[0].hostRoot, "");
  EXPECT_EQ(config.drives[1].letter, 'B');
  EXPECT_EQ(config.drives[2].letter, 'C');
  EXPECT_EQ(config.drives[2].hostRoot, std::filesystem::canonical(c.path()));
  EXPECT_EQ(config.drives[3].letter, 'E');
  EXPECT_EQ(config.lpt, options.lpt);
  // Without --drive the DOS takes its default map.
  EXPECT_TRUE(ParseLaunchArguments({}).DosConfig().drives.empty());

  // The trash and the log are the launcher's own: the DOS program sees its parameters only.
  EXPECT_FALSE(options.trash);
  EXPECT_EQ(options.log, "");
  const LaunchOptions records =
      ParseLaunchArguments({"C:", "--trash", "AUTO", "--log", "-", "--log=/tmp/run.log"});
  ASSERT_EQ(records.action, Action::kRun) << records.error;
  EXPECT_TRUE(records.trash);
  EXPECT_EQ(records.log, "/tmp/run.log") << "the last --log holds";
  EXPECT_EQ(records.dosArgs, (Args{"C:", "AUTO"}));
  EXPECT_EQ(ParseLaunchArguments({"--log", "-"}).log, "-");

  EXPECT_EQ(ParseLaunchArguments({"--adapter", "mono"}).adapter, pc::Adapter::kMda);
  EXPECT_EQ(ParseLaunchArguments({"--adapter", "cga"}).adapter, pc::Adapter::kCga);
  EXPECT_EQ(ParseLaunchArguments({"--adapter", "vga"}).adapter, pc::Adapter::kVga);
  EXPECT_FALSE(ParseLaunchArguments({}).adapter.has_value());

  // --jobs: the walk's own thread and the readers ahead of it; by default from the cores.
  EXPECT_EQ(ParseLaunchArguments({"--jobs", "1"}).DosConfig().readers, 0u);
  EXPECT_EQ(ParseLaunchArguments({"--jobs=8"}).DosConfig().readers, 7u);
  EXPECT_EQ(ParseLaunchArguments({"--jobs", "64"}).DosConfig().readers, 63u);
  EXPECT_LE(ParseLaunchArguments({}).DosConfig().readers, 7u);
}

TEST(Launcher, ADriveRootThatIsASymbolicLinkIsRefusedNamingItsTarget) {
  test::TempDir t;
  t.Dir("real/sub");
  t.File("file.txt");
  t.Symlink("link", t.Path("real"));
  t.Symlink("to-file", t.Path("file.txt"));
  t.Symlink("dangling", t.Path("missing"));
  const std::string target = std::filesystem::canonical(t.Path("real"));
  struct Case {
    std::string dir;
    std::string named;  // what the error names; empty: accepted
  };
  const Case cases[] = {
      {t.Path("link"), target},
      {t.Path("link") + "/", target},
      {t.Path("link") + "/./", target},
      {t.Path("to-file"), "file.txt"},
      {t.Path("dangling"), "missing"},
      // A link on the way to the directory is resolved, as any program resolves a path.
      {t.Path("link/sub"), ""},
      {t.Path("real"), ""},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.dir);
    const LaunchOptions options = ParseLaunchArguments({"--drive", "C=" + k.dir, "C:", "AUTO"});
    if (k.named.empty()) {
      ASSERT_EQ(options.action, Action::kRun) << options.error;
      EXPECT_EQ(options.drives[0].hostRoot, std::filesystem::canonical(k.dir));
      continue;
    }
    EXPECT_EQ(options.action, Action::kError);
    EXPECT_NE(options.error.find("symbolic link"), std::string::npos) << options.error;
    EXPECT_NE(options.error.find(k.named), std::string::npos) << options.error;
    EXPECT_EQ(options.error.find('\n'), std::string::npos) << options.error;
  }
}

TEST(Launcher, DosParametersComeInCodePage437) {
  const LaunchOptions options = ParseLaunchArguments({"Lösch", "ÄÖÜ"});
  EXPECT_EQ(options.dosArgs, (Args{"Lösch"_cp, "ÄÖÜ"_cp}));
}

TEST(Launcher, UsageNamesEveryOption) {
  const std::string usage = LaunchUsage();
  for (const char* option : {"--drive", "--lpt1", "--lpt2", "--lpt3", "--adapter", "--trash",
                             "--log FILE", "--undo", "--jobs N", "-h, --help", "-V, --version"}) {
    EXPECT_NE(usage.find(option), std::string::npos) << option;
  }
}

}  // namespace
}  // namespace vk::host
