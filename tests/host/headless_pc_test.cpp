/*
 * Runs the scripted console together with the program's side of the machine, its pc object and its
 * screen, wired up by HeadlessPc. Here nobody pumps by hand: reading a key, waiting for input or
 * asking for the mouse button fetches the next piece of the script. The tests follow input in
 * script order, the failure when the script runs dry, and the way through Terminate to the kept
 * final screen.
 */
#include "support/headless_pc.h"

#include <gtest/gtest.h>

#include "codepage/cp437.h"
#include "support/temp_dir.h"

namespace vk::test {
namespace {

namespace key = vk::pc::key;

TEST(HeadlessPc, KeysAndClicksReachTheProgramInScriptOrder) {
  // Declared before the HeadlessPc that uses it as drive C, so the directory is removed after it.
  TempDir dir;
  HeadlessPc h({.drives = {{'C', dir.path()}}, .args = {"C:", "AUTO"}});
  EXPECT_EQ(h.pc.Param(1), "C:");
  EXPECT_EQ(h.pc.ParamCount(), 2);

  h.console.Keys({key::kDown, key::kEnter});
  h.console.Click(3, 4);
  h.console.Text("ü");
  EXPECT_EQ(h.pc.ReadKey(), key::kDown);
  EXPECT_FALSE(h.pc.mouse().HasEvent()) << "the click waits until the keys before it are read";
  EXPECT_EQ(h.pc.ReadKey(), key::kEnter);
  h.pc.WaitForInput();
  ASSERT_TRUE(h.pc.mouse().HasEvent());
  vk::pc::MouseEvent press = h.pc.mouse().PopEvent();
  EXPECT_EQ(press.kind, vk::pc::MouseEvent::Kind::kPress);
  // The screen counts from 1 like the script, so the numbers of the click come back unchanged.
  EXPECT_EQ(h.screen.MouseRow(), 3);
  EXPECT_EQ(h.screen.MouseCol(), 4);
  EXPECT_EQ(h.pc.mouse().buttons(), vk::pc::kLeftButton);
  EXPECT_FALSE(h.screen.MouseButtonDown()) << "the release comes with the next look";
  EXPECT_EQ(h.pc.mouse().PopEvent().kind, vk::pc::MouseEvent::Kind::kRelease);
  EXPECT_EQ(h.pc.ReadKey(), 0x0081);
}

TEST(HeadlessPc, AProgramWaitingForMoreThanTheScriptGivesFailsWithTheScreen) {
  TempDir dir;
  HeadlessPc h({.drives = {{'C', dir.path()}}});
  h.screen.WriteAt("Wirklich löschen?"_cp, 12, 30, 0x4F);
  // GotoXY takes the column first, WriteAt the row. The 17 characters from column 30 end at 46, so
  // the cursor stands one blank further on.
  h.screen.GotoXY(48, 12);
  h.console.Key(key::kEsc);
  EXPECT_EQ(h.screen.ReadKey(), key::kEsc);
  try {
    h.screen.ReadKey();
    ADD_FAILURE() << "the second key came from nowhere";
  } catch (const vk::host::ScriptExhausted& e) {
    std::string what = e.what();
    EXPECT_NE(what.find("12|                             Wirklich löschen?\n"), std::string::npos)
        << what;
    EXPECT_NE(what.find("cursor row 12 col 48"), std::string::npos) << what;
  }
  EXPECT_EQ(h.Text(12, 30, 8), "Wirklich");
  EXPECT_EQ(h.Attr(12, 30), 0x4F);
  EXPECT_TRUE(h.Shows("löschen?"));
}

TEST(HeadlessPc, DelaysRunOnTheVirtualClockAndTheEndIsObserved) {
  TempDir dir;
  HeadlessPc h({.adapter = vk::pc::Adapter::kMda,
                .mouse = false,
                .start = {2026, 12, 27, 23, 59, 0, 0, 0},
                .drives = {{'C', dir.path()}}});
  EXPECT_FALSE(h.screen.IsColor());
  EXPECT_FALSE(h.screen.MousePresent());
  EXPECT_EQ(h.pc.Now().weekday, 0) << "a Sunday";
  // Sixty virtual seconds from 23:59:00 reach midnight exactly, which changes both day and
  // weekday.
  h.screen.Delay(60'000);
  EXPECT_EQ(h.pc.TickMs(), 60'000u);
  EXPECT_EQ(h.pc.Now().day, 28);
  EXPECT_EQ(h.pc.Now().weekday, 1);
  h.screen.Bell();
  ASSERT_EQ(h.console.tones().size(), 1u);
  // The tone is already complete here, so Bell itself lets the 50 ms pass and switches the sound
  // off.
  EXPECT_EQ(h.console.tones()[0].durationMs, 50u);

  h.screen.WriteAt("Ende", 1, 1, 0x0E);
  try {
    h.pc.Terminate(1);
    ADD_FAILURE() << "Terminate returned";
  } catch (const vk::host::ProgramExit& e) {
    EXPECT_EQ(e.code, 1);
  }
  // Terminate has to hand over the screen before it throws, since nothing after the throw runs.
  ASSERT_TRUE(h.console.finished());
  EXPECT_EQ(vk::host::TextAt(*h.console.finalScreen(), 1, 1, 4), "Ende");
}

}  // namespace
}  // namespace vk::test
