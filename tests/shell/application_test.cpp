/*
 * Runs the application on a simulated PC whose drive C: is a temporary directory, and checks what
 * it prepares and what it leaves behind. The Prepare tests look at paths, settings, drives and the
 * parsed command line without running the program. The Run tests go on to the exit code and read
 * the final screen, so their ending is arranged beforehand: a queued Esc for the main menu, or
 * AUTO on the command line.
 */
#include "shell/application.h"

#include <gtest/gtest.h>

#include "config/setup_file.h"
#include "host/consoles/screen_text.h"
#include "pc/keys.h"
#include "screen/colors.h"
#include "support/drive_c.h"
#include "support/headless_pc.h"
#include "support/temp_dir.h"

namespace vk::shell {
namespace {

// The program starts in the root of C:, with A: and B: present but no directory behind them. Its
// path is relative to the temporary directory, so TOOLS/veskaro lies in C:\TOOLS for the
// application.
test::HeadlessPcOptions Machine(test::TempDir& c, std::string_view program,
                                std::vector<std::string> args = {}) {
  return {.drives = {{'A', ""}, {'B', ""}, {'C', c.path()}},
          .args = std::move(args),
          .workingDirectory = c.path(),
          .executable = c.File(program)};
}

TEST(Application, AProgramInTheRootGetsTheDriveAsItsDirectory) {
  test::TempDir c;
  test::HeadlessPc h(Machine(c, "veskaro"));
  Application app(h.pc);
  app.Prepare();
  // The root is given without a backslash, so that adding a backslash and a file name makes a
  // proper path here just as in a subdirectory.
  EXPECT_EQ(app.programDir(), "C:");
  EXPECT_EQ(app.helpFilePath(), "C:\\VESKARO.HLP");
}

TEST(Application, PreparesDefaultsDrivesAndCommandLine) {
  test::TempDir c;
  test::HeadlessPc h(Machine(c, "TOOLS/veskaro", {"c:", "auto"}));
  Application app(h.pc);
  // A leftover count, so that the zero expected below proves that Prepare resets the statistics.
  app.statistics().filesFound = 5;
  app.Prepare();
  EXPECT_EQ(app.programDir(), "C:\\TOOLS");
  EXPECT_EQ(app.helpFilePath(), "C:\\TOOLS\\VESKARO.HLP");
  EXPECT_EQ(app.exportTarget(), "C:\\HANDBUCH.TXT");  // the current directory, C:\ at start
  EXPECT_FALSE(app.configuration().setupFileUsed);
  EXPECT_EQ(app.configuration().settings.ext[0].Value(), "BAK");
  EXPECT_EQ(app.configuration().settings.ext[1].Value(), "TMP");
  EXPECT_EQ(app.statistics().filesFound, 0);
  EXPECT_EQ(app.driveTable().count, 3);
  // Letter counts from 1, so the third of the drives A, B and C is C.
  EXPECT_EQ(app.driveTable().Letter(3), 'C');
  EXPECT_EQ(app.selection(), (DriveSelection{DriveSelection::Kind::kDrive, 'C'}));
  EXPECT_TRUE(app.unattended());
  EXPECT_EQ(app.bottomLine().current(), "");
  EXPECT_EQ(app.windowKit().colors(), screen::DefaultColors());
  EXPECT_EQ(app.windowKit().dialogColors(), screen::DefaultDialogColors());
  EXPECT_TRUE(app.font().pointerGlyphEnabled());
}

TEST(Application, LoadsTheSetupFileOfTheProgramDirectory) {
  test::TempDir c;
  config::SettingsRecord saved;
  config::InstallDefaultSettings(saved);
  saved.ext[5].Assign("OLD");
  saved.mask[5].Assign("X*");
  // The setup file is the plain bytes of the record, as long as the record itself. It must lie in
  // the program's directory before Prepare runs.
  c.File("TOOLS/VESKARO.CFG", std::string(reinterpret_cast<const char*>(&saved), sizeof saved));
  test::HeadlessPc h(Machine(c, "TOOLS/veskaro", {"ALLE"}));
  Application app(h.pc);
  app.Prepare();
  EXPECT_TRUE(app.configuration().setupFileUsed);
  EXPECT_EQ(app.configuration().settings.ext[5].Value(), "OLD");
  EXPECT_EQ(app.selection().kind, DriveSelection::Kind::kAllDrives);
  EXPECT_FALSE(app.unattended());
}

TEST(Application, RunEndsWithTheExitTextAndCodeZero) {
  test::TempDir c;
  test::HeadlessPc h(Machine(c, "veskaro"));
  h.console.Key(pc::key::kEsc);  // leaves the main menu
  Application app(h.pc);
  EXPECT_EQ(app.Run(), kExitOk);
  EXPECT_EQ(h.Text(1, 1, 25), "VESKARO  Ver 3.80/C1-1193");
}

TEST(Application, AnUnattendedRunLeavesItsReportAboveRow17WithTheCursorThere) {
  test::TempDir c;
  test::HeadlessPc h(Machine(c, "veskaro", {"C:", "AUTO"}));
  Application app(h.pc);
  EXPECT_EQ(app.Run(), kExitOk);
  EXPECT_EQ(h.Text(1, 1, 25), "VESKARO  Ver 3.80/C1-1193");
  EXPECT_EQ(h.Attr(1, 1), 0x0E) << "the exit text in yellow";
  // Ends up as the last row that is not blank, counted from 2 because row 1 holds the exit text.
  // It would stay 0 without a report and still be below 17, so the check for the report's text is
  // needed as well.
  int reportEnd = 0;
  for (int row = 2; row <= 25; ++row) {
    if (h.Row(row) != std::string(80, ' ')) reportEnd = row;
  }
  EXPECT_TRUE(h.Shows("Frei wurden                 : 0 Bytes")) << h.Dump();
  EXPECT_LT(reportEnd, 17) << h.Dump();
  // The shell's prompt comes up in column 1 of row 17.
  EXPECT_EQ(h.pc.video().cursorRow(), 16);
  // The video's cursor counts from 0, while Row and Text count from 1.
  EXPECT_EQ(h.pc.video().cursorColumn(), 0);
  EXPECT_TRUE(h.console.reports().empty());
}

// Hands one key to the program only when it waits for a key, so a box does not drop it as
// typed ahead.
class AnsweringConsole : public host::HeadlessConsole {
 public:
  explicit AnsweringConsole(pc::KeyCode answer) : answer_(answer) {}
  void PumpInput(pc::Keyboard& keyboard, pc::Mouse& mouse, int waitMs) override {
    // A negative wait means that the program blocks for input. Clearing answer_ makes this a
    // single reply; shorter waits and later calls go to the base class.
    if (waitMs < 0 && answer_ != pc::key::kNone) {
      keyboard.Push(answer_);
      answer_ = pc::key::kNone;
      return;
    }
    HeadlessConsole::PumpInput(keyboard, mouse, waitMs);
  }

 private:
  pc::KeyCode answer_;
};

TEST(Application, AnUnattendedRunOnADriveThatIsNotThereEndsWithCodeThree) {
  struct Case {
    std::vector<std::string> args;
    int code;
    bool reported;
  };
  const Case cases[] = {
      {{"Q:", "AUTO"}, kExitNoDrive, true},
      {{"q:", "auto"}, kExitNoDrive, true},
      {{"C:", "AUTO"}, kExitOk, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(::testing::PrintToString(k.args));
    test::TempDir c;
    AnsweringConsole console(pc::key::kEnter);  // the error box's Ok
    pc::Pc pc(console, test::DriveC(c), k.args);
    Application app(pc);
    EXPECT_EQ(app.Run(), k.code);
    // Q: and q: must give the same message with the letter in upper case. For C: the list has to
    // be empty.
    EXPECT_EQ(console.reports(), k.reported
                                     ? std::vector<std::string>{"Laufwerk Q: ist nicht vorhanden!"}
                                     : std::vector<std::string>{});
    EXPECT_TRUE(host::ScreenContains(pc.video(), "Gefundene löschbare Dateien : 0"))
        << "the status report follows as after every unattended run";
  }
}

}  // namespace
}  // namespace vk::shell
