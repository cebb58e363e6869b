#include "host/launcher.h"

#include <gtest/gtest.h>

#include "pc/cp437.h"
#include "support/temp_dir.h"

namespace vk::host {
namespace {

using Action = LaunchOptions::Action;
using Args = std::vector<std::string>;

TEST(Launcher, OptionsEndAtTheFirstParameterThatIsNone) {
  test::TempDir c;
  test::TempDir d;
  struct Case {
    Args args;
    Action action;
    Args dosArgs;
  };
  const Case cases[] = {
      {{}, Action::kRun, {}},
      {{"C:", "AUTO"}, Action::kRun, {"C:", "AUTO"}},
      {{"--drive", "C=" + c.path(), "ALLE", "AUTO"}, Action::kRun, {"ALLE", "AUTO"}},
      // Behind the first DOS parameter everything is passed on, options included.
      {{"C:", "--help"}, Action::kRun, {"C:", "--help"}},
      {{"-x", "--version"}, Action::kRun, {"-x", "--version"}},
      // "--" ends the options and is not passed on.
      {{"--", "--help"}, Action::kRun, {"--help"}},
      {{"--adapter", "mono", "--", "--", "C:"}, Action::kRun, {"--", "C:"}},
      {{"--help"}, Action::kHelp, {}},
      {{"--version", "C:"}, Action::kVersion, {}},
      {{"--drive=C=" + c.path(), "--help"}, Action::kHelp, {}},
  };
  for (const Case& k : cases) {
    const LaunchOptions options = ParseLaunchArguments(k.args);
    EXPECT_EQ(options.action, k.action) << ::testing::PrintToString(k.args);
    EXPECT_EQ(options.dosArgs, k.dosArgs) << ::testing::PrintToString(k.args);
  }
}

TEST(Launcher, BadOptionsGiveOneLineOfError) {
  test::TempDir c;
  const Args cases[] = {
      {"--verbose"},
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
  };
  for (const Args& args : cases) {
    const LaunchOptions options = ParseLaunchArguments(args);
    EXPECT_EQ(options.action, Action::kError) << ::testing::PrintToString(args);
    EXPECT_FALSE(options.error.empty());
    EXPECT_EQ(options.error.find('\n'), std::string::npos) << options.error;
  }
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
  EXPECT_EQ(options.drives[0].hostRoot, c.path());
  EXPECT_EQ(options.drives[1].letter, 'E');
  EXPECT_EQ(options.drives[1].hostRoot, e.path() + "/");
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
  EXPECT_EQ(config.drives[2].hostRoot, c.path());
  EXPECT_EQ(config.drives[3].letter, 'E');
  EXPECT_EQ(config.lpt, options.lpt);
  // Without --drive the DOS takes its default map.
  EXPECT_TRUE(ParseLaunchArguments({}).DosConfig().drives.empty());

  EXPECT_EQ(ParseLaunchArguments({"--adapter", "mono"}).adapter, pc::Adapter::kMda);
  EXPECT_EQ(ParseLaunchArguments({"--adapter", "cga"}).adapter, pc::Adapter::kCga);
  EXPECT_EQ(ParseLaunchArguments({"--adapter", "vga"}).adapter, pc::Adapter::kVga);
  EXPECT_FALSE(ParseLaunchArguments({}).adapter.has_value());
}

TEST(Launcher, DosParametersComeInCodePage437) {
  const LaunchOptions options = ParseLaunchArguments({"Lösch", "ÄÖÜ"});
  EXPECT_EQ(options.dosArgs, (Args{"Lösch"_cp, "ÄÖÜ"_cp}));
}

TEST(Launcher, UsageNamesEveryOption) {
  const std::string usage = LaunchUsage();
  for (const char* option :
       {"--drive", "--lpt1", "--lpt2", "--lpt3", "--adapter", "--help", "--version"}) {
    EXPECT_NE(usage.find(option), std::string::npos) << option;
  }
}

}  // namespace
}  // namespace vk::host
