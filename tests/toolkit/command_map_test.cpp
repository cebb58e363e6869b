/*
 * Checks how a CommandMap turns keys and mouse events into commands. A test queues input on the
 * headless console, and each Read then works through that queue until it has a command to give,
 * leaving the key, command and clicked cell behind for the accessors. Queue order therefore
 * decides what a later Read sees, and events expected to be swallowed are followed by a key whose
 * command proves they are gone. Numbers such as 101 or 253 are commands the tests make up.
 */
#include "toolkit/command_map.h"

#include <gtest/gtest.h>

#include "support/headless_pc.h"

namespace vk::tk {
namespace {

namespace key = pc::key;

struct CommandMapTest : ::testing::Test {
  vk::test::HeadlessPc h;
};

TEST_F(CommandMapTest, StandardTablesGiveTheToolkitsCommands) {
  struct Case {
    // A function pointer rather than a table, so that a row can name its standard table and have
    // it built when the row is checked.
    KeyTable (*table)();
    pc::KeyCode key;
    Command command;
  } cases[] = {
      {DialogKeyTable, key::kEsc, cmd::kCancel},
      {DialogKeyTable, key::kEnter, cmd::kSelect},
      {DialogKeyTable, key::kTab, cmd::kNextField},
      {DialogKeyTable, key::kShiftTab, 33},
      {DialogKeyTable, key::kLeft, 10},
      {DialogKeyTable, key::kRight, 11},
      {DialogKeyTable, key::kHome, 8},
      {DialogKeyTable, key::kEnd, 9},
      {DialogKeyTable, key::kBackspace, 24},
      {DialogKeyTable, key::kDel, 25},
      {DialogKeyTable, key::kCtrlY, 28},
      {DialogKeyTable, key::kF1, 31},
      {DialogKeyTable, key::kCtrlEnter, 47},
      {DialogKeyTable, mouse_key::kLeftClick, 6},
      {DialogKeyTable, mouse_key::kRightClick, 4},
      {DialogKeyTable, mouse_key::kLeftHeld, 134},
      {LineEditorKeyTable, key::kEnter, 3},
      {LineEditorKeyTable, key::kEsc, 4},
      {MenuKeyTable, key::kDown, cmd::kDown},
      {MenuKeyTable, key::kLeft, cmd::kLeft},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.table().Find(c.key), c.command) << pc::KeyName(c.key);
  }
  // A key without a command gives an empty optional, not a command number.
  EXPECT_FALSE(LineEditorKeyTable().Find(key::kTab).has_value());
}

TEST_F(CommandMapTest, UnknownKeysComeBackAsTheKeyItself) {
  CommandMap map(DialogKeyTable());
  h.console.Keys({key::kEsc, pc::KeyOfChar('x'), key::kAltO});
  EXPECT_EQ(map.Read(h.screen), cmd::kCancel);
  // Keys missing from the table share the command kKey, so lastKey is what tells x from Alt-O.
  EXPECT_EQ(map.Read(h.screen), cmd::kKey);
  EXPECT_EQ(map.lastKey(), pc::KeyOfChar('x'));
  EXPECT_EQ(map.Read(h.screen), cmd::kKey);
  EXPECT_EQ(map.lastKey(), key::kAltO);
}

TEST_F(CommandMapTest, ChangesStayWithTheMapUnlessTheTableIsShared) {
  CommandMap first(DialogKeyTable());
  CommandMap second(DialogKeyTable());
  // Both maps started from the same standard table; second still finding kHelp shows that each has
  // its own copy.
  first.SetKey(key::kF1, 201);
  EXPECT_EQ(first.table().Find(key::kF1), 201);
  EXPECT_EQ(second.table().Find(key::kF1), cmd::kHelp);

  KeyTable shared = MenuKeyTable();
  CommandMap a = CommandMap::Sharing(shared);
  CommandMap b = CommandMap::Sharing(shared);
  // Set through a but looked up and read through b: the two maps work on one table.
  a.SetKey(key::kEnter, 220);
  EXPECT_EQ(b.table().Find(key::kEnter), 220);
  h.console.Key(key::kEnter);
  EXPECT_EQ(b.Read(h.screen), 220);
}

TEST_F(CommandMapTest, TwoKeySequencesTakeTheLetterInAnyFormOrADigit) {
  KeyTable table;
  table.SetSequence(key::kCtrlK, 'B', 101);
  table.SetSequence(key::kCtrlQ, '0', 102);
  table.Set(key::kCtrlL, 105);
  CommandMap map(table);
  h.console.Keys({key::kCtrlK, pc::KeyOfChar('b'), key::kCtrlK, pc::KeyOfChar('B'), key::kCtrlK,
                  key::kCtrlB, key::kCtrlQ, pc::KeyOfChar('0'), key::kCtrlL});
  // The first three pairs, Ctrl-K followed by b, B and Ctrl-B, all match the sequence set with
  // 'B'. The nine queued keys thus make five commands: three pairs, Ctrl-Q 0 and the single
  // Ctrl-L.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(map.Read(h.screen), 101) << i;
    // After a sequence lastKey holds its first key, not the letter that finished it.
    EXPECT_EQ(map.lastKey(), key::kCtrlK);
  }
  EXPECT_EQ(map.Read(h.screen), 102);
  EXPECT_EQ(map.Read(h.screen), 105);

  // An unknown second key (a letter or any other key) ends the sequence without a command.
  h.console.Keys({key::kCtrlK, pc::KeyOfChar('z'), key::kCtrlK, key::kDown, key::kCtrlL});
  // The wrong second key is used up with the sequence: neither z nor Down turns up as kKey before
  // Ctrl-L gives 105.
  EXPECT_EQ(map.Read(h.screen), cmd::kNone);
  EXPECT_EQ(map.Read(h.screen), cmd::kNone);
  EXPECT_EQ(map.Read(h.screen), 105);

  // Removing takes the letter in either case too. It was the one sequence under Ctrl-K, so that
  // key no longer starts any.
  table.RemoveSequence(key::kCtrlK, 'b');
  EXPECT_FALSE(table.StartsSequence(key::kCtrlK));
}

TEST_F(CommandMapTest, AClickBreaksOffASequenceAndCountsOnItsOwn) {
  KeyTable table = DialogKeyTable();
  table.SetSequence(key::kCtrlK, 'B', 101);
  CommandMap map(table);
  h.console.Key(key::kCtrlK);
  h.console.Click(7, 9);
  // The pending Ctrl-K yields no kNone of its own; the first Read already returns the click.
  EXPECT_EQ(map.Read(h.screen), cmd::kClick);
  EXPECT_EQ(map.clickRow(), 7);
  EXPECT_EQ(map.clickCol(), 9);
}

TEST_F(CommandMapTest, LastCommandStaysUntilReset) {
  CommandMap map(MenuKeyTable());
  h.console.Key(key::kEnter);
  map.Read(h.screen);
  EXPECT_EQ(map.lastCommand(), cmd::kSelect);
  EXPECT_EQ(map.lastKey(), key::kEnter);
  map.ResetLastCommand();
  EXPECT_EQ(map.lastCommand(), cmd::kNone);
  EXPECT_EQ(map.lastKey(), key::kNone);
}

TEST_F(CommandMapTest, MouseButtonsBecomePseudoKeysWithTheirCell) {
  CommandMap map(DialogKeyTable());
  h.console.Click(3, 40);
  h.console.Click(12, 2, pc::kRightButton);
  EXPECT_EQ(map.Read(h.screen), cmd::kClick);
  EXPECT_TRUE(map.LastWasClick());
  EXPECT_EQ(map.clickRow(), 3);
  EXPECT_EQ(map.clickCol(), 40);
  EXPECT_EQ(map.Read(h.screen), cmd::kCancel);  // the release of the first click gives nothing
  EXPECT_EQ(map.lastKey(), mouse_key::kRightClick);
  EXPECT_EQ(map.clickRow(), 12);

  // A map can give the click key its own command.
  map.SetKey(mouse_key::kLeftClick, 253);
  h.console.Click(4, 4);
  EXPECT_EQ(map.Read(h.screen), 253);
}

TEST_F(CommandMapTest, AHeldLeftButtonRepeats) {
  CommandMap map(DialogKeyTable());
  h.console.Press(5, 6);
  EXPECT_EQ(map.Read(h.screen), cmd::kClick);
  // Taken after the first Read, so the wait measured below is the hold delay alone, with up to 20
  // ms of slack.
  uint64_t pressed = h.console.nowMs();
  EXPECT_EQ(map.Read(h.screen), cmd::kClickHeld);
  EXPECT_GE(h.console.nowMs() - pressed, static_cast<uint64_t>(kHoldDelayMs));
  EXPECT_LT(h.console.nowMs() - pressed, static_cast<uint64_t>(kHoldDelayMs + 20));
  EXPECT_EQ(map.Read(h.screen), cmd::kClickHeld);
  EXPECT_EQ(map.clickRow(), 5);
  // Had the repeat gone on after the release, the next Read would give kClickHeld instead of Esc's
  // command.
  h.console.Release(5, 6);
  h.console.Key(key::kEsc);
  EXPECT_EQ(map.Read(h.screen), cmd::kCancel);
}

TEST_F(CommandMapTest, WithoutMouseInputClicksAreDropped) {
  CommandMap map(DialogKeyTable());
  map.EnableMouse(false);
  h.console.Click(3, 3);
  h.console.Key(key::kEsc);
  h.console.Click(3, 3, pc::kRightButton);
  h.console.Key(key::kEnter);
  // Four events but two commands: both clicks, left and right, are skipped on the way to the next
  // key.
  EXPECT_EQ(map.Read(h.screen), cmd::kCancel);
  EXPECT_EQ(map.Read(h.screen), cmd::kSelect);
}

TEST_F(CommandMapTest, ShowsItsPointerWhileWaiting) {
  CommandMap map(DialogKeyTable());
  PointerStyle pointer;
  pointer.set = true;
  pointer.attr = 0x4F;
  map.SetPointer(pointer);
  // Puts a different pointer in place first, so the checks below can pass only if Read sets its
  // own.
  h.pc.mouse().SetTextPointer(0x9D, 0x07);  // the busy glyph
  h.console.Key(key::kEsc);
  map.Read(h.screen);
  EXPECT_EQ(h.pc.mouse().pointerChar(), 0x04);
  EXPECT_EQ(h.pc.mouse().pointerAttr(), 0x4F);
}

TEST_F(CommandMapTest, DiscardingTypeAheadDropsWaitingKeys) {
  CommandMap map(DialogKeyTable());
  h.console.Keys({key::kEnter, key::kEnter});
  h.pc.KeyAvailable();
  // An Enter left over would make the next Read return kSelect instead of kCancel.
  CommandMap::DiscardTypeAhead(h.screen);
  h.console.Key(key::kEsc);
  EXPECT_EQ(map.Read(h.screen), cmd::kCancel);
}

}  // namespace
}  // namespace vk::tk
