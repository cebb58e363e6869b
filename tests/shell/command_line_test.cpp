/*
 * Checks with a table of parameter pairs how the command line becomes a drive selection and the
 * unattended flag. The first parameter picks a drive or all drives, and the second can only add
 * AUTO to a valid choice.
 */
#include "shell/command_line.h"

#include <gtest/gtest.h>

namespace vk::shell {
namespace {

using Kind = DriveSelection::Kind;

TEST(ParseCommandLine, SelectsADriveOrAllDrivesAndAuto) {
  struct Case {
    std::string param1, param2;
    Kind kind;
    char letter;
    bool unattended;
  };
  // The letter is 0 unless a drive is chosen, and comes back in upper case. AUTO has no effect
  // after a first parameter that selects nothing, as in CD: or X. ALLE and AUTO must match as
  // whole words, so ALLEX and AUTOMATIC fail.
  const Case cases[] = {
      {"", "", Kind::kNone, 0, false},
      {"C:", "", Kind::kDrive, 'C', false},
      {"c:", "auto", Kind::kDrive, 'C', true},
      {"C:\\TEMP", "AUTO", Kind::kDrive, 'C', true},
      {"ALLE", "", Kind::kAllDrives, 0, false},
      {"alle", "Auto", Kind::kAllDrives, 0, true},
      {" ALLE ", " AUTO ", Kind::kAllDrives, 0, true},
      {"ALLEX", "AUTO", Kind::kNone, 0, false},
      {"C:\\VERYLONGNAME", "AUTO", Kind::kDrive, 'C', true},
      // The cut comes before the trim: ten blanks leave nothing of the drive behind them.
      {"          D:", "", Kind::kNone, 0, false},
      {"AUTO", "", Kind::kNone, 0, false},
      {"AUTO", "AUTO", Kind::kNone, 0, false},
      {"CD:", "AUTO", Kind::kNone, 0, false},
      {"X", "AUTO", Kind::kNone, 0, false},
      {":C", "", Kind::kNone, 0, false},
      {"1:", "", Kind::kNone, 0, false},
      {"C:", "AUTOMATIC", Kind::kDrive, 'C', false},
      {"z:", "", Kind::kDrive, 'Z', false},
  };
  for (const Case& c : cases) {
    const CommandLine line = ParseCommandLine(c.param1, c.param2);
    EXPECT_EQ(line.selection.kind, c.kind) << "'" << c.param1 << "' '" << c.param2 << "'";
    EXPECT_EQ(line.selection.letter, c.letter) << "'" << c.param1 << "'";
    EXPECT_EQ(line.unattended, c.unattended) << "'" << c.param1 << "' '" << c.param2 << "'";
  }
}

}  // namespace
}  // namespace vk::shell
