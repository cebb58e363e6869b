/*
 * Exercises the console that takes its input from a script and its time from a virtual clock.
 * Tests queue keys, text and mouse events; PumpInput then moves them into a pc::Keyboard and a
 * pc::Mouse, holding a mouse event back behind unread keys. Time passes through SleepMs, which
 * also sets the length of recorded tones. A program that waits or idles with nothing left to read
 * ends in ScriptExhausted, and Exit ends in ProgramExit, so neither can hang or stop the test run.
 */
#include "host/consoles/headless_console.h"

#include <gtest/gtest.h>

#include "codepage/cp437.h"
#include "host/consoles/screen_text.h"

namespace vk::host {
namespace {

using pc::MouseEvent;
namespace key = pc::key;

struct Rig {
  HeadlessConsole console;
  pc::Keyboard keyboard;
  pc::Mouse mouse;
  Rig() { mouse.SetPresent(true); }
  // A wait of 0 is a poll and returns even when nothing arrived; -1 is a program that waits for
  // input without limit.
  void Pump(int waitMs = 0) { console.PumpInput(keyboard, mouse, waitMs); }
};

TEST(HeadlessConsole, KeysReachTheKeyboardOnlyWhenPumped) {
  Rig rig;
  rig.console.Keys({key::kF1, key::kEnter});
  EXPECT_TRUE(rig.keyboard.Empty());
  rig.Pump();
  ASSERT_EQ(rig.keyboard.size(), 2u);
  EXPECT_EQ(rig.keyboard.Pop(), key::kF1);
  EXPECT_EQ(rig.keyboard.Pop(), key::kEnter);
}

TEST(HeadlessConsole, TextTypesEachCharacterAsItsKeyInCodePage437) {
  Rig rig;
  rig.console.Text("aZ ä\r");
  rig.Pump();
  std::vector<pc::KeyCode> keys;
  while (!rig.keyboard.Empty()) keys.push_back(rig.keyboard.Pop());
  // A key code has the scan code in the high byte and the character in the low one, so 'a' is
  // 0x1E61. The umlaut has no scan code of its own here and comes as 0x0084, its place in code
  // page 437.
  EXPECT_EQ(keys, (std::vector<pc::KeyCode>{0x1E61, 0x2C5A, key::kSpace, 0x0084, key::kEnter}));
}

TEST(HeadlessConsole, AMouseEventWaitsUntilTheKeysBeforeItWereTaken) {
  Rig rig;
  rig.console.Keys({key::kDown, key::kDown});
  rig.console.Click(5, 10, pc::kRightButton);
  rig.console.Key(key::kEsc);

  rig.Pump();
  EXPECT_EQ(rig.keyboard.size(), 2u);
  EXPECT_FALSE(rig.mouse.HasEvent());
  rig.Pump();  // the keys are still unread: the click stays in the script
  EXPECT_FALSE(rig.mouse.HasEvent());

  // Stands for the program reading both keys, which is what lets the click through.
  rig.keyboard.Clear();
  rig.Pump();  // one mouse event per pump: the press
  ASSERT_TRUE(rig.mouse.HasEvent());
  EXPECT_TRUE(rig.keyboard.Empty());
  EXPECT_EQ(rig.mouse.buttons(), pc::kRightButton);
  // The script counts rows and columns from 1, the mouse from 0: Click(5, 10) arrives at 4, 9.
  EXPECT_EQ(rig.mouse.row(), 4);
  EXPECT_EQ(rig.mouse.col(), 9);
  MouseEvent press = rig.mouse.PopEvent();
  EXPECT_EQ(press.kind, MouseEvent::Kind::kPress);
  EXPECT_EQ(press.button, pc::kRightButton);

  rig.Pump();  // the release
  EXPECT_EQ(rig.mouse.buttons(), 0);
  EXPECT_EQ(rig.mouse.PopEvent().kind, MouseEvent::Kind::kRelease);
  EXPECT_TRUE(rig.keyboard.Empty());

  rig.Pump();  // then the key after the click
  EXPECT_EQ(rig.keyboard.Pop(), key::kEsc);
  EXPECT_EQ(rig.console.pending(), 0u);
}

TEST(HeadlessConsole, AWaitingProgramGetsAMouseEventEvenWithKeysUnread) {
  Rig rig;
  // This key does not come from the script. A poll would hold the mouse event back behind it, but
  // a program that waits although a key is there is waiting for something else.
  rig.keyboard.Push(key::kTab);
  rig.console.Move(3, 4);
  rig.Pump(-1);
  EXPECT_EQ(rig.mouse.row(), 2);
  EXPECT_EQ(rig.mouse.col(), 3);
}

TEST(HeadlessConsole, WaitingOnAnEmptyScriptThrowsWithTheScreen) {
  Rig rig;
  pc::Video video(pc::Adapter::kVga);
  video.SetCursor(2, 7);
  video.SetTextAttr(0x1E);
  video.Teletype("Löschen"_cp);
  // The console keeps the presented screen; PumpInput gets no video, so the exception text can
  // only come from here.
  rig.console.Present(video, rig.mouse, true);
  try {
    rig.Pump(-1);
    FAIL() << "no exception";
  } catch (const ScriptExhausted& e) {
    std::string what = e.what();
    EXPECT_NE(what.find(" 3|       Löschen\n"), std::string::npos) << what;
    // The text starts at column 7 and has seven characters, which leaves the cursor at column 14,
    // shown as 15 because the report counts from 1.
    EXPECT_NE(what.find("cursor row 3 col 15 (normal)"), std::string::npos) << what;
  }
}

TEST(HeadlessConsole, PollingWithoutEndIsStopped) {
  Rig rig;
  EXPECT_THROW(
      {
        for (;;) rig.Pump(0);
      },
      ScriptExhausted);
}

TEST(HeadlessConsole, TheClockRunsOnlyWhenTheProgramSleeps) {
  // The last field is the weekday, given as 0, while 31 December 2026 is a Thursday, 4. Half a
  // second is missing to the new year, so the sleep below carries through all fields.
  HeadlessConsole console({.start = {2026, 12, 31, 23, 59, 59, 50, 0}});
  EXPECT_EQ(console.TickMs(), 0u);
  pc::DateTime now = console.Now();
  EXPECT_EQ(now.weekday, 4) << "the weekday follows the date, not the one given";
  console.SleepMs(500);
  EXPECT_EQ(console.TickMs(), 500u);
  EXPECT_EQ(console.nowMs(), 500u);
  now = console.Now();
  EXPECT_EQ(now.year, 2027);
  EXPECT_EQ(now.month, 1);
  EXPECT_EQ(now.day, 1);
  EXPECT_EQ(now.hour, 0);
  EXPECT_EQ(now.minute, 0);
  EXPECT_EQ(now.second, 0);
  EXPECT_EQ(now.hundredths, 0);
  EXPECT_EQ(now.weekday, 5);

  // A whole day without input would otherwise count as idling.
  console.SetIdleLimitMs(UINT64_MAX);
  console.SetNow({2024, 2, 28, 12, 0, 0, 0, 0});
  console.SleepMs(24 * 3600 * 1000);
  now = console.Now();
  EXPECT_EQ(now.month, 2);
  EXPECT_EQ(now.day, 29);
  EXPECT_EQ(now.weekday, 4);
}

TEST(HeadlessConsole, BusyTimeWithoutInputIsLimited) {
  Rig rig;
  rig.console.SetIdleLimitMs(1000);
  rig.console.SleepMs(900);
  rig.console.Key(key::kEnter);
  rig.Pump();  // taking input starts the limit again
  rig.console.SleepMs(900);
  // 900 + 200 = 1100 ms since the key was taken is over the limit of 1000, while the 1800 ms slept
  // in all before this line were not.
  EXPECT_THROW(rig.console.SleepMs(200), ScriptExhausted);
}

TEST(HeadlessConsole, TonesAreRecordedWithTheirDuration) {
  HeadlessConsole console;
  console.SleepMs(10);
  console.Tone(800);
  console.SleepMs(50);
  console.Tone(0);
  console.Tone(440);
  console.SleepMs(5);
  console.Tone(880);
  // Tone(0) ends the sounding tone without a record of its own, and a new tone ends the one before
  // it: 440 starts at 60, lasts 5 ms and gives way to 880 at 65.
  ASSERT_EQ(console.tones().size(), 3u);
  EXPECT_EQ(console.tones()[0].hz, 800);
  EXPECT_EQ(console.tones()[0].startMs, 10u);
  EXPECT_EQ(console.tones()[0].durationMs, 50u);
  EXPECT_EQ(console.tones()[1].hz, 440);
  EXPECT_EQ(console.tones()[1].durationMs, 5u);
  EXPECT_EQ(console.tones()[2].startMs, 65u);
}

TEST(HeadlessConsole, FinishKeepsTheFinalScreenAndExitThrowsTheCode) {
  HeadlessConsole console({.adapter = pc::Adapter::kMda, .mouse = false});
  EXPECT_EQ(console.adapter(), pc::Adapter::kMda);
  EXPECT_FALSE(console.mousePresent());
  pc::Video video(pc::Adapter::kMda);
  video.Teletype("Ende");
  EXPECT_FALSE(console.finished());
  console.Finish(video);
  // Written after Finish, so it must not show up in the kept screen; the blank after "Ende" proves
  // that a copy was taken.
  video.Teletype("!");
  ASSERT_TRUE(console.finished());
  EXPECT_EQ(RowText(*console.finalScreen(), 1).substr(0, 5), "Ende ");
  try {
    console.Exit(1);
  } catch (const ProgramExit& e) {
    EXPECT_EQ(e.code, 1);
  }
}

}  // namespace
}  // namespace vk::host
