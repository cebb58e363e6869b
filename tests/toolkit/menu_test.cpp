#include "toolkit/menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "codepage/cp437.h"
#include "toolkit/fixture.h"

namespace vk::tk {
namespace {

namespace key = pc::key;
using test::Char;
using test::Snapshot;
using test::TestColors;

// The program's main menu with the drives A: to E:.
struct MainMenu : ::testing::Test {
  vk::test::HeadlessPc h;
  Menu menu{h.screen, Rect{1, 1, 80, 1}, TestColors()};
  std::vector<std::string> helpLines;
  std::vector<int32_t> helpCalls;
  std::vector<std::string> errors;

  MainMenu() {
    test::FillPattern(h.pc.video());
    menu.SetItemChange([this](const std::string& help) { helpLines.push_back(help); });
    menu.SetHelpProcedure([this](int32_t code) { helpCalls.push_back(code); });
    menu.SetErrorProcedure([this](const std::string& message) { errors.push_back(message); });
    int erase = menu.AddBarItem(" L\x94schen ", 1, 2, 1, "delete");
    int search = menu.AddBarItem(" Suchen ", 10, 2, 2, "search");
    for (int bar : {erase, search}) {
      int base = bar == erase ? 64 : 164;
      menu.SetPullDown(bar, Rect{bar == erase ? 2 : 11, 3, bar == erase ? 24 : 33, 8});
      for (int i = 1; i <= 5; ++i) {
        std::string name = " Laufwerk  " + std::string(1, static_cast<char>('A' + i - 1)) + ":";
        menu.AddItem(bar, name, i, 12, base + i, "drive " + std::to_string(base + i));
      }
      menu.AddItem(bar, " Laufwerke C: bis E:", 6, 0, bar == erase ? 91 : 21, "all");
    }
    menu.AddBarItem(" Statusbericht ", 18, 8, 3, "status");
    int setup = menu.AddBarItem(" Setup ", 33, 5, 4, "setup");
    menu.SetPullDown(setup, Rect{34, 3, 48, 6});
    menu.AddItem(setup, "Konfiguration", 1, 1, 5, "config");
    menu.AddSeparator(setup, 2);
    menu.AddItem(setup, "Setup laden", 3, 7, 6, "load");
    menu.AddItem(setup, "Setup sichern", 4, 7, 7, "save");
    int info = menu.AddBarItem(" Info ", 40, 2, 8, "info");
    menu.SetPullDown(info, Rect{41, 3, 55, 4});
    menu.AddItem(info, "Programminfo", 1, 1, 9, "program");
    menu.AddItem(info, "Datum/Uhrzeit", 2, 1, 11, "date");
    menu.AddBarItem(" Hilfe ", 46, 2, 12, "help");
    menu.AddBarItem(" !Quit ", 74, 3, 13, "quit");
  }

  int32_t RunWith(std::initializer_list<pc::KeyCode> keys) {
    h.console.Keys(keys);
    return menu.Run();
  }
};

TEST_F(MainMenu, DrawsTheBarWithTheCurrentItemAndHotKeys) {
  menu.Draw();
  EXPECT_EQ(h.Row(1), " Löschen  Suchen  Statusbericht  Setup  Info  Hilfe " +
                          std::string(21, ' ') + " !Quit ");
  EXPECT_EQ(h.Attr(1, 1), 0x10 + ColorSet::kSelectedListItem);
  EXPECT_EQ(h.Attr(1, 2), 0x10 + ColorSet::kHighlight);  // the L of the current item
  EXPECT_EQ(h.Attr(1, 10), 0x10 + ColorSet::kWindowText);
  EXPECT_EQ(h.Attr(1, 11), 0x10 + ColorSet::kHighlightedListItem);
  EXPECT_EQ(h.Attr(1, 25), 0x10 + ColorSet::kHighlightedListItem);  // the b of Statusbericht
  EXPECT_EQ(h.Attr(1, 76), 0x10 + ColorSet::kHighlightedListItem);  // the Q
}

TEST_F(MainMenu, DownOpensAPullDownAndEnterSelectsItsItem) {
  EXPECT_EQ(RunWith({key::kDown, key::kDown, key::kDown, key::kEnter}), 67);
  EXPECT_EQ(menu.lastCommand(), cmd::kSelect);
  EXPECT_EQ(helpLines, (std::vector<std::string>{"delete", "drive 65", "drive 66", "drive 67"}));
}

TEST_F(MainMenu, ThePullDownShowsItsItemsInTheDoubleFrame) {
  h.console.Keys({key::kEnter, key::kDown, key::kF1, key::kEsc, key::kEsc});
  auto before = Snapshot(h.pc.video());
  menu.SetHelpProcedure([this](int32_t code) {
    helpCalls.push_back(code);
    EXPECT_EQ(h.Text(2, 1, 25), "╔═══════════════════════╗");
    EXPECT_EQ(h.Text(3, 1, 25), "║ Laufwerk  A:          ║");
    EXPECT_EQ(h.Text(4, 1, 25), "║ Laufwerk  B:          ║");
    EXPECT_EQ(h.Text(8, 1, 25), "║ Laufwerke C: bis E:   ║");
    EXPECT_EQ(h.Text(9, 1, 25), "╚═══════════════════════╝");
    EXPECT_EQ(h.Attr(4, 2), 0x10 + ColorSet::kSelectedListItem);
    EXPECT_EQ(h.Attr(4, 24), 0x10 + ColorSet::kSelectedListItem);
    EXPECT_EQ(h.Attr(4, 13), 0x10 + ColorSet::kHighlight);  // the drive letter
    EXPECT_EQ(h.Attr(3, 13), 0x10 + ColorSet::kHighlightedListItem);
    EXPECT_EQ(h.Attr(3, 2), 0x10 + ColorSet::kWindowText);
    EXPECT_EQ(h.Attr(2, 1), 0x10 + ColorSet::kFrame);
  });
  EXPECT_EQ(menu.Run(), 1);  // the second Esc leaves from the bar item
  EXPECT_EQ(menu.lastCommand(), cmd::kCancel);
  EXPECT_EQ(helpCalls, (std::vector<int32_t>{66}));
  // The box is gone: below the bar the screen is as it was.
  auto after = Snapshot(h.pc.video());
  EXPECT_TRUE(std::equal(before.begin() + 80, before.end(), after.begin() + 80));
}

TEST_F(MainMenu, LeftAndRightMoveAlongTheBarAndCarryTheOpenPullDown) {
  h.console.Keys({key::kDown, key::kRight, key::kF1, key::kRight, key::kF1, key::kRight, key::kF1,
                  key::kLeft, key::kLeft, key::kLeft, key::kF1, key::kEsc, key::kLeft, key::kF1,
                  key::kEsc});
  EXPECT_EQ(menu.Run(), 13);  // Left from the first bar item wraps to the last
  // Suchen's first drive; Statusbericht (no box); Setup's first item; back on Löschen's first.
  EXPECT_EQ(helpCalls, (std::vector<int32_t>{165, 3, 5, 65, 13}));
  EXPECT_EQ(menu.lastCommand(), cmd::kCancel);
}

TEST_F(MainMenu, UpAndDownSkipSeparatorsAndWrap) {
  EXPECT_EQ(RunWith({Char('u'), key::kDown, key::kEnter}), 6);
  EXPECT_EQ(RunWith({key::kUp, key::kEnter}), 5);  // the box opens again on "Setup laden"
  EXPECT_EQ(RunWith({key::kUp, key::kEnter}), 7);
  EXPECT_EQ(RunWith({key::kDown, key::kEnter}), 5);
  EXPECT_EQ(RunWith({key::kEnd, key::kEnter}), 7);
  EXPECT_EQ(RunWith({key::kHome, key::kEnter}), 5);
  // The separator stands in the frame.
  h.console.Keys({key::kF1, key::kEsc, key::kEsc});
  menu.SetHelpProcedure([this](int32_t) { EXPECT_EQ(h.Text(4, 33, 17), "╟───────────────╢"); });
  EXPECT_EQ(menu.Run(), 4);
}

TEST_F(MainMenu, HotKeysChooseBarItemsAndItems) {
  struct Case {
    std::vector<pc::KeyCode> keys;
    int32_t code;
  } cases[] = {
      {{Char('b')}, 3},               // a bar item without a box is selected at once
      {{Char('u'), Char('l')}, 6},    // Setup, then "Setup laden"
      {{key::kAltI, Char('D')}, 11},  // Alt with a letter; hot keys ignore case
      {{Char('s'), Char('d')}, 168},  // Suchen, drive D:
      {{Char('l'), key::kAltH}, 12},  // Alt goes to the bar even with a box open
      {{Char('l'), Char('q')}, 0},    // no item with Q in the box: nothing happens
      {{key::kAltQ}, 13},
  };
  for (const Case& c : cases) {
    menu.SetInitialItem(1);
    for (pc::KeyCode k : c.keys) h.console.Key(k);
    if (c.code == 0) h.console.Keys({key::kEsc, key::kEsc});
    int32_t result = menu.Run();
    EXPECT_EQ(result, c.code == 0 ? 1 : c.code) << c.keys.size();
    EXPECT_EQ(menu.lastCommand(), c.code == 0 ? cmd::kCancel : cmd::kSelect);
  }
}

TEST_F(MainMenu, EnterOnABarItemWithoutABoxSelectsIt) {
  EXPECT_EQ(RunWith({key::kRight, key::kRight, key::kEnter}), 3);
  EXPECT_EQ(menu.lastCommand(), cmd::kSelect);
  EXPECT_EQ(RunWith({key::kDown, key::kEsc}), 3);  // Down has nothing to open there
  EXPECT_EQ(menu.lastCommand(), cmd::kCancel);
}

TEST_F(MainMenu, TheInitialItemOpensItsBox) {
  menu.SetInitialItem(5);
  h.console.Key(key::kF1);
  menu.SetHelpProcedure([this](int32_t code) {
    EXPECT_EQ(code, 5);
    EXPECT_EQ(h.Text(3, 34, 13), "Konfiguration");
    EXPECT_EQ(h.Attr(3, 35), 0x10 + ColorSet::kSelectedListItem);
  });
  h.console.Key(key::kEnter);
  EXPECT_EQ(menu.Run(), 5);
  EXPECT_EQ(menu.CurrentCode(), 5);
  EXPECT_EQ(helpLines.front(), "config");
}

TEST_F(MainMenu, TheMouseOpensMovesSelectsAndAClickOutsideCloses) {
  menu.Draw();
  h.console.Click(1, 42);  // " Info "
  h.console.Click(4, 45);  // "Datum/Uhrzeit"
  EXPECT_EQ(menu.Run(), 11);
  EXPECT_EQ(menu.lastCommand(), cmd::kSelect);

  h.console.Click(1, 12);   // " Suchen " opens its box
  h.console.Click(20, 40);  // outside: the box closes, the menu goes on
  h.console.Key(key::kF1);
  h.console.Key(key::kEsc);
  EXPECT_EQ(menu.Run(), 2);
  EXPECT_EQ(helpCalls, (std::vector<int32_t>{2}));

  h.console.Click(1, 50);  // " Hilfe ": no box, selected
  EXPECT_EQ(menu.Run(), 12);
  EXPECT_EQ(menu.lastCommand(), cmd::kSelect);

  h.console.Click(1, 3);
  h.console.Click(5, 30, pc::kRightButton);  // the right button counts as Esc
  h.console.Click(5, 30, pc::kRightButton);
  EXPECT_EQ(menu.Run(), 1);
  EXPECT_EQ(menu.lastCommand(), cmd::kCancel);
}

TEST_F(MainMenu, ErasingRestoresTheScreen) {
  auto before = Snapshot(h.pc.video());
  h.console.Keys({key::kDown, key::kEnter});
  menu.Run();
  menu.Erase();
  EXPECT_EQ(Snapshot(h.pc.video()), before);
}

TEST(Menu, ItemsThatDoNotFitAreReportedAndLeftOut) {
  vk::test::HeadlessPc h;
  Menu menu(h.screen, Rect{1, 1, 80, 1}, TestColors());
  std::vector<std::string> errors;
  menu.SetErrorProcedure([&](const std::string& message) { errors.push_back(message); });
  EXPECT_EQ(menu.AddBarItem(" Zu lang ", 75, 2, 1, ""), -1);
  int bar = menu.AddBarItem(" Datei ", 1, 2, 1, "");
  menu.AddItem(bar, "ohne Box", 1, 1, 2, "");
  menu.SetPullDown(bar, Rect{2, 3, 10, 30});
  menu.AddItem(bar, "viel zu langer Name", 1, 1, 3, "");
  menu.AddItem(bar, "Zeile 40", 40, 1, 4, "");
  menu.AddItem(bar, "Gut", 1, 1, 5, "");
  EXPECT_EQ(errors.size(), 4u);
  menu.SetLowestRow(2);  // no room for a single row
  h.console.Keys({key::kDown, key::kEsc});
  EXPECT_EQ(menu.Run(), 1);  // the box cannot open: reported, the menu stays on the bar
  EXPECT_EQ(errors.size(), 5u);
}

// A box taller than the room down to the lowest row shows the rows that fit and scrolls with
// the highlight; ▲ and ▼ on its right frame say where rows are hidden, and clicking them moves.
TEST(Menu, ATallBoxScrollsWithTheHighlight) {
  vk::test::HeadlessPc h;
  Menu menu(h.screen, Rect{1, 1, 80, 1}, TestColors());
  menu.commandMap().EnableMouse(true);
  const int bar = menu.AddBarItem(" L\x94schen ", 1, 2, 1, "");
  menu.SetPullDown(bar, Rect{2, 3, 24, 28});
  for (int i = 1; i <= 26; ++i) {
    const std::string name = " Laufwerk  " + std::string(1, static_cast<char>('A' + i - 1)) + ":";
    menu.AddItem(bar, name, i, 12, 64 + i, "");
  }
  menu.SetLowestRow(24);  // rows 3..23 for items, the frame on 24
  struct Seen {
    std::string top, bottom;
    uint8_t upArrow, downArrow;
    std::string below;
  };
  std::vector<Seen> seen;
  menu.SetHelpProcedure([&](int32_t) {
    seen.push_back(
        {h.Text(3, 1, 14), h.Text(23, 1, 14), h.Char(3, 25), h.Char(23, 25), h.Text(24, 1, 25)});
  });
  h.console.Keys({key::kDown, key::kF1, key::kEnd, key::kF1, key::kUp, key::kF1});
  h.console.Click(3, 25);  // ▲: the box scrolls one row, to E:, which is highlighted
  h.console.Keys({key::kF1, key::kHome, key::kF1});
  h.console.Click(23, 25);  // ▼: on to V:
  h.console.Keys({key::kF1, key::kEnter});
  EXPECT_EQ(menu.Run(), 64 + 22);
  const std::string frame = "╚═══════════════════════╝";
  const std::vector<Seen> expected = {
      {"║ Laufwerk  A:", "║ Laufwerk  U:", 0xBA, 0x1F, frame},
      {"║ Laufwerk  F:", "║ Laufwerk  Z:", 0x1E, 0xBA, frame},
      {"║ Laufwerk  F:", "║ Laufwerk  Z:", 0x1E, 0xBA, frame},
      {"║ Laufwerk  E:", "║ Laufwerk  Y:", 0x1E, 0x1F, frame},
      {"║ Laufwerk  A:", "║ Laufwerk  U:", 0xBA, 0x1F, frame},
      {"║ Laufwerk  B:", "║ Laufwerk  V:", 0x1E, 0x1F, frame},
  };
  ASSERT_EQ(seen.size(), expected.size());
  for (std::size_t i = 0; i < seen.size(); ++i) {
    EXPECT_EQ(seen[i].top, expected[i].top) << i;
    EXPECT_EQ(seen[i].bottom, expected[i].bottom) << i;
    EXPECT_EQ(seen[i].upArrow, expected[i].upArrow) << i;
    EXPECT_EQ(seen[i].downArrow, expected[i].downArrow) << i;
    EXPECT_EQ(seen[i].below, expected[i].below) << i;
  }
}

}  // namespace
}  // namespace vk::tk
