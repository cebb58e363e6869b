/*
 * Runs dialogs on a headless PC from scripted keys and clicks, then checks the command Run
 * returned, the variables bound to the controls, and the characters and colours on the screen. Run
 * works through the queued input until something yields a command for the caller, so scripts end
 * in a key such as F1 or Esc, or in a click or button that does. Focus and bound values outlast a
 * Run, and later steps of a test build on them. Controls are placed by interior cells, while
 * clicks and screen checks use screen cells.
 */
#include "toolkit/dialog.h"

#include <gtest/gtest.h>

#include "codepage/cp437.h"
#include "host/consoles/script_error.h"
#include "toolkit/fixture.h"
#include "toolkit/screen.h"

namespace vk::tk {
namespace {

namespace key = pc::key;
using test::Char;
using test::TestColors;
using test::TestDialogColors;

// A dialog laid out like the setup dialog, on two rules: interior columns 17..63, rows 3..22.
struct RuleDialog : ::testing::Test {
  // Declared ahead of dialog, which is built on h.screen; the bound variables come before it too,
  // so they outlive it.
  vk::test::HeadlessPc h;
  std::string mask[2] = {"TEST", "A"};
  std::string ext[2] = {"BAK", ""};
  uint8_t confirm[2] = {1, 0};
  uint8_t scanMode = 0;
  int afterEdits = 0;
  Dialog dialog{h.screen, Rect{17, 3, 63, 22}, TestColors(), TestDialogColors()};
  int maskField[2] = {}, extField[2] = {}, group[2] = {}, scanGroup = 0;
  int ok = 0, cancel = 0, help = 0;

  RuleDialog() {
    dialog.AddText(2, 3, "Regeln");
    for (int i = 0; i < 2; ++i) {
      // The & marks the hot key. Mask and extension field get the same prompt at the same place,
      // and so share Alt-1 or Alt-2.
      std::string prompt = "Typ &" + std::to_string(i + 1) + ":";
      maskField[i] = dialog.AddTextField(4 + i, 10, 8, 8, Bind(mask[i]), {prompt, 4 + i, 3});
      extField[i] = dialog.AddTextField(4 + i, 19, 3, 3, Bind(ext[i]), {prompt, 4 + i, 3});
      // An item is its label, the value it stores and its column. "(•) Immer  " takes 11 columns,
      // so the second item starts at 26 + 11 = 37.
      group[i] = dialog.AddRadioGroup(4 + i, 26, 20, Bind(confirm[i]),
                                      {{"&Immer ", 1, 26}, {"&Nie ", 0, 37}});
    }
    scanGroup = dialog.AddRadioGroup(15, 3, 43, Bind(scanMode),
                                     {{"&ohne Extensions   ", 0, 3}, {"&mit Extensions ", 1, 26}},
                                     {"&Scanmodus:", 14, 3});
    ok = dialog.AddPushButton(19, 7, 8, "&Ok", cmd::kSelect, true);
    cancel = dialog.AddPushButton(19, 19, 9, "&Abbruch", cmd::kCancel);
    help = dialog.AddPushButton(19, 32, 9, "&Hilfe", 201);
    // Row 0 is the frame line above the interior, screen row 2.
    dialog.window().AddHotSpot(10, 0, 2, 1, 3);
    dialog.window().AddHotSpot(kDragRegion, Anchor{Anchor::kTopLeft, 0, 0},
                               Anchor{Anchor::kTopRight, 0, 0});
    // Changes the bound strings behind the dialog's back, as a program's hook may; the extensions
    // are upper-cased, the masks are not.
    dialog.SetAfterEdit([this] {
      ++afterEdits;
      for (std::string& e : ext) e = codepage::UpperCp437(e);
    });
  }

  // Runs the dialog on the scripted keys and tells where the focus ended (F1 gives it back).
  int FocusAfter(std::initializer_list<pc::KeyCode> keys) {
    // F1 ends the Run without moving the focus, so successive calls in one test continue from
    // where the last one stopped.
    h.console.Keys(keys);
    h.console.Key(key::kF1);
    EXPECT_EQ(dialog.Run(), cmd::kHelp);
    return dialog.focused();
  }
  // Interior cell to screen cell.
  static int Row(int r) { return 3 + r - 1; }
  // Both count from 1: Row(4) is screen row 3 + 4 - 1 = 6, and Col(10) is screen column 17 + 10 -
  // 1 = 26.
  static int Col(int c) { return 17 + c - 1; }
};

TEST_F(RuleDialog, DrawsItsControls) {
  dialog.Draw();
  // The prompt fills columns 3 to 8 and the mask field 10 to 17, padded with blanks; the B in
  // column 19 is the start of BAK.
  EXPECT_EQ(h.Text(Row(4), Col(3), 17), "Typ 1: TEST     B");
  // The base tells the colour set apart: 0x10 plus an index comes from TestColors, 0x40 plus an
  // index from TestDialogColors.
  EXPECT_EQ(h.Attr(Row(4), Col(3)), 0x10 + ColorSet::kPrompt);
  EXPECT_EQ(h.Attr(Row(4), Col(7)), 0x40 + DialogColorSet::kHotPrompt);  // the 1
  EXPECT_EQ(h.Attr(Row(4), Col(10)), 0x10 + ColorSet::kEntryField);
  EXPECT_EQ(h.Text(Row(4), Col(26), 20), "(•) Immer  ( ) Nie  ");
  EXPECT_EQ(h.Text(Row(5), Col(26), 20), "( ) Immer  (•) Nie  ");
  EXPECT_EQ(h.Attr(Row(4), Col(30)), 0x40 + DialogColorSet::kGroupHotKey);
  // Column 45 is the last of the group's 20, blank but still painted in the group's colour.
  EXPECT_EQ(h.Attr(Row(4), Col(45)), 0x40 + DialogColorSet::kButtonGroup);
  // The button covers columns 7 to 14. Its shadow is the half block in column 15 and, one row
  // down, eight half blocks shifted right by one.
  EXPECT_EQ(h.Text(Row(19), Col(7), 9), "   Ok   ▄");
  EXPECT_EQ(h.Text(Row(20), Col(7), 9), " ▀▀▀▀▀▀▀▀");
  EXPECT_EQ(h.Attr(Row(19), Col(7)), 0x40 + DialogColorSet::kDefaultButton);
  EXPECT_EQ(h.Attr(Row(19), Col(10)), 0x40 + DialogColorSet::kButtonHotKey);
  EXPECT_EQ(h.Attr(Row(19), Col(15)), 0x40 + DialogColorSet::kButtonShadow);
  EXPECT_EQ(h.Attr(Row(19), Col(19)), 0x40 + DialogColorSet::kButton);
  EXPECT_EQ(h.Text(Row(19), Col(19), 9), " Abbruch ");
}

// The focused field is drawn as a selected entry field, also while its text is preselected.
TEST_F(RuleDialog, TheFocusedFieldIsASelectedEntryField) {
  // With no key queued, Run draws, waits and throws; the screen stays as the user would see it at
  // that moment.
  EXPECT_THROW(dialog.Run(), host::ScriptExhausted);  // the screen while it waits for a key
  EXPECT_EQ(h.Attr(Row(4), Col(10)), 0x10 + ColorSet::kSelectedEntryField);
  EXPECT_EQ(h.Attr(Row(4), Col(19)), 0x10 + ColorSet::kEntryField);
}

TEST_F(RuleDialog, TypingReplacesThePreselectedTextAndTheValueIsWrittenBack) {
  h.console.Text("ab");
  h.console.Key(key::kEsc);
  EXPECT_EQ(dialog.Run(), cmd::kCancel);
  // Esc returns kCancel but does not take the edit back: the bound string has the new text, and
  // undoing it is up to the caller.
  EXPECT_EQ(mask[0], "ab");
  EXPECT_EQ(afterEdits, 1);
}

TEST_F(RuleDialog, EditingKeysWorkOnTheFocusedField) {
  // Focus enters with TEST preselected and the cursor at its end; Left ends the preselection.
  h.console.Keys({key::kLeft, key::kBackspace, Char('x'), key::kHome, key::kDel, key::kEnd,
                  Char('!'), key::kTab, key::kCtrlY, Char('t'), Char('m'), Char('p'),
                  key::kShiftTab, key::kEsc});
  EXPECT_EQ(dialog.Run(), cmd::kCancel);
  // Left and Backspace drop the S, x makes it TExT, Home and Del remove the first T, and End adds
  // the exclamation mark. In the next field Ctrl-Y clears BAK before tmp is typed.
  EXPECT_EQ(mask[0], "ExT!");
  EXPECT_EQ(ext[0], "TMP");  // the after-edit hook upper-cased it
  EXPECT_EQ(afterEdits, 3);  // leaving mask, leaving ext, ending on mask
}

TEST_F(RuleDialog, TheHookSeesEachFinishedEditAndItsChangesAreShown) {
  h.console.Keys({key::kTab});
  h.console.Text("tmp");
  h.console.Keys({key::kTab, key::kF1});
  EXPECT_EQ(dialog.Run(), cmd::kHelp);
  EXPECT_EQ(ext[0], "TMP");
  // The field shows the hook's version, not the typed letters, so it is redrawn from the bound
  // string after the hook.
  EXPECT_EQ(h.Text(Row(4), Col(19), 3), "TMP");
}

TEST_F(RuleDialog, TabAndShiftTabFollowTheOrderOfAdding) {
  EXPECT_EQ(FocusAfter({}), maskField[0]);
  EXPECT_EQ(FocusAfter({key::kTab}), extField[0]);
  EXPECT_EQ(FocusAfter({key::kTab}), group[0]);
  // From group[0] the four Tabs pass maskField[1], extField[1] and group[1]. The next four pass
  // the three buttons and wrap to the start.
  EXPECT_EQ(FocusAfter({key::kTab, key::kTab, key::kTab, key::kTab}), scanGroup);
  EXPECT_EQ(FocusAfter({key::kTab, key::kTab, key::kTab, key::kTab}), maskField[0]);  // wraps
  EXPECT_EQ(FocusAfter({key::kShiftTab}), help);
  EXPECT_EQ(FocusAfter({key::kShiftTab, key::kShiftTab}), ok);
  EXPECT_EQ(FocusAfter({key::kDown}), cancel);  // Down moves on where nothing uses it
}

TEST_F(RuleDialog, EnterPressesTheDefaultButtonOrTheFocusedOne) {
  // The focus is in a text field here, so Enter goes to the default button. Once another button
  // has the focus, Enter or Space presses that one.
  h.console.Key(key::kEnter);
  EXPECT_EQ(dialog.Run(), cmd::kSelect);
  dialog.Focus(help);
  h.console.Key(key::kEnter);
  EXPECT_EQ(dialog.Run(), 201);
  dialog.Focus(cancel);
  h.console.Key(key::kSpace);
  EXPECT_EQ(dialog.Run(), cmd::kCancel);
}

TEST_F(RuleDialog, AFocusedButtonOutshinesTheDefaultOne) {
  dialog.Focus(help);
  h.console.Key(key::kF1);
  dialog.Run();
  // Ok loses its default colour while Hilfe has the focus, in step with what Enter would press.
  EXPECT_EQ(h.Attr(Row(19), Col(7)), 0x40 + DialogColorSet::kButton);
  EXPECT_EQ(h.Attr(Row(19), Col(32)), 0x40 + DialogColorSet::kSelectedButton);
}

TEST_F(RuleDialog, SharedPromptHotKeysCycleThroughTheirFields) {
  EXPECT_EQ(FocusAfter({key::kAlt1}), extField[0]);  // the mask field had the focus already
  EXPECT_EQ(FocusAfter({key::kAlt1}), maskField[0]);
  EXPECT_EQ(FocusAfter({pc::AltKeyOf('2')}), maskField[1]);
  EXPECT_EQ(FocusAfter({pc::AltKeyOf('2')}), extField[1]);
  EXPECT_EQ(FocusAfter({key::kAltS}), scanGroup);
}

TEST_F(RuleDialog, ButtonHotKeysPressTheirButtons) {
  h.console.Key(key::kAltH);
  EXPECT_EQ(dialog.Run(), 201);
  // Pressing a button by its hot key also moves the focus to it.
  EXPECT_EQ(dialog.focused(), help);
  h.console.Key(key::kAltA);
  EXPECT_EQ(dialog.Run(), cmd::kCancel);
  // In a dialog with text fields a plain letter is no hot key, wherever the focus is.
  dialog.Focus(scanGroup);
  // Taken as a hot key, h would press Hilfe and return 201; kCancel shows that Run went on to Esc.
  h.console.Keys({Char('h'), key::kEsc});
  EXPECT_EQ(dialog.Run(), cmd::kCancel);
}

TEST_F(RuleDialog, RadioHotKeysSelectInTheFocusedGroupOrTheNextOne) {
  // Both rule groups have an I. The search starts from the focused field, so rule 2's group, next
  // in order, gets it and not rule 1's.
  dialog.Focus(maskField[1]);
  h.console.Keys({key::kAltI, key::kF1});
  EXPECT_EQ(dialog.Run(), cmd::kHelp);
  EXPECT_EQ(dialog.focused(), group[1]);
  EXPECT_EQ(confirm[1], 1);
  EXPECT_EQ(confirm[0], 1);
  h.console.Keys({key::kAltN, key::kF1});  // the focused group has N itself
  dialog.Run();
  EXPECT_EQ(dialog.focused(), group[1]);
  EXPECT_EQ(confirm[1], 0);
  // The focused group has no M, so the key goes on to the scan mode group, whose second item
  // stores 1.
  h.console.Keys({key::kAltM, key::kF1});
  dialog.Run();
  EXPECT_EQ(dialog.focused(), scanGroup);
  EXPECT_EQ(scanMode, 1);
}

TEST_F(RuleDialog, CursorKeysAndSpaceSelectRadioItems) {
  dialog.Focus(group[0]);
  // Moving the cursor selects at once: Right alone stores the 0 of "Nie".
  h.console.Keys({key::kRight, key::kF1});
  dialog.Run();
  EXPECT_EQ(confirm[0], 0);
  EXPECT_EQ(h.Text(Row(4), Col(26), 20), "( ) Immer  (•) Nie  ");
  EXPECT_EQ(h.Attr(Row(4), Col(37)), 0x40 + DialogColorSet::kSelectedGroupItem);
  h.console.Keys({key::kRight, key::kLeft, key::kF1});  // Right at the last item stays
  dialog.Run();
  EXPECT_EQ(confirm[0], 1);
  confirm[0] = 7;  // a value of no item: none is selected, the cursor stays on "Immer"
  h.console.Keys({key::kF1});
  dialog.Run();
  EXPECT_EQ(h.Text(Row(4), Col(26), 20), "( ) Immer  ( ) Nie  ");
  h.console.Keys({key::kSpace, key::kF1});  // Space selects the item under the cursor
  dialog.Run();
  EXPECT_EQ(confirm[0], 1);
}

TEST_F(RuleDialog, ClicksFocusAndOperateControls) {
  dialog.Draw();
  h.console.Click(Row(5), Col(38));  // on "Nie" of rule 2: already selected
  // Changes the value from 0 to 1; the click before it hit the item already selected and left it
  // alone.
  h.console.Click(Row(5), Col(27));  // on "Immer" of rule 2
  h.console.Click(Row(4), Col(12));  // into the mask field of rule 1, after "TE"
  h.console.Text("x");
  h.console.Click(Row(19), Col(34));  // on "Hilfe"
  EXPECT_EQ(dialog.Run(), 201);
  EXPECT_EQ(confirm[1], 1);
  // The click set the cursor 12 - 10 = 2 characters into the field and ended the preselection, so
  // x is inserted instead of replacing TEST.
  EXPECT_EQ(mask[0], "TExST");
  EXPECT_EQ(dialog.focused(), help);

  h.console.Click(Row(14), Col(5));  // on the prompt "Scanmodus:"
  h.console.Key(key::kF1);
  dialog.Run();
  EXPECT_EQ(dialog.focused(), scanGroup);
}

TEST_F(RuleDialog, ClicksElsewhereAndTheRightButtonGoBackToTheCaller) {
  dialog.Draw();
  // Screen column 20 is interior column 20 - 16 = 4 on the frame row, inside hot spot 10.
  h.console.Click(2, 20);  // the close box region on the frame
  EXPECT_EQ(dialog.Run(), cmd::kClick);
  EXPECT_EQ(dialog.ClickedRegion(), 10);
  h.console.Click(Row(10), Col(30));  // an empty spot inside
  EXPECT_EQ(dialog.Run(), cmd::kClick);
  // 0 stands for a click in no region.
  EXPECT_EQ(dialog.ClickedRegion(), 0);
  h.console.Click(24, 70);  // outside the dialog
  EXPECT_EQ(dialog.Run(), cmd::kClick);
  h.console.Click(Row(10), Col(30), pc::kRightButton);
  EXPECT_EQ(dialog.Run(), cmd::kCancel);
}

TEST_F(RuleDialog, DraggingTheTopLineMovesTheDialogAndReportsTheClick) {
  dialog.window().SetMoveLimits(Rect{1, 2, 80, 25});
  dialog.Draw();
  // The click that dragged the window is still reported, under the command the map gives it.
  dialog.commandMap().SetKey(mouse_key::kLeftClick, 253);
  // The frame starts as 16, 2, 64, 23. Dragging to column 25 puts the left edge at 25 - 14 = 11. A
  // top at row 5 would put the bottom at 26, so it stops at 4.
  h.console.Press(2, 30);
  h.console.Move(5, 25);
  h.console.Release(5, 25);
  EXPECT_EQ(dialog.Run(), 253);
  EXPECT_EQ(dialog.ClickedRegion(), kDragRegion);
  // Pressed 14 columns right of the left edge; 22 rows high, the frame cannot go below row 25.
  EXPECT_EQ(dialog.window().outer(), (Rect{11, 4, 59, 25}));
  // The controls moved along and still answer clicks at their new place.
  Rect in = dialog.window().interior();
  EXPECT_EQ(h.Text(in.top + 3, in.left + 2, 6), "Typ 1:");
  // Interior row 19, column 33: the Hilfe button, counted from the moved corner.
  h.console.Click(in.top + 18, in.left + 32);
  EXPECT_EQ(dialog.Run(), 201);
}

TEST_F(RuleDialog, AMenuOfChoicesWithoutTextFieldsTakesPlainLetters) {
  // A second PC, because the fixture's own dialog has text fields and would not take plain
  // letters.
  vk::test::HeadlessPc p;
  bool first = false, second = false;
  Dialog d(p.screen, Rect{20, 8, 60, 16}, TestColors(), TestDialogColors());
  d.AddCheckBoxes(2, 5, 30, {{"&erste Wahl", Bind(first)}, {"&zweite", Bind(second)}});
  d.AddPushButton(7, 5, 8, "&Ja", 201, true);
  d.AddPushButton(7, 20, 8, "&Nein", 202);
  p.console.Keys({Char('n')});
  EXPECT_EQ(d.Run(), 202);
  // A check box letter toggles its box and keeps the dialog running, so F1 is needed to end it; a
  // button letter ended it above.
  p.console.Keys({Char('e'), key::kF1});
  EXPECT_EQ(d.Run(), cmd::kHelp);
  EXPECT_TRUE(first);
  EXPECT_FALSE(second);
}

TEST(Dialog, CheckBoxesToggleBySpaceHotKeyAndClick) {
  vk::test::HeadlessPc h;
  bool ignoreCase = true, backward = false;
  Dialog d(h.screen, Rect{17, 9, 65, 16}, TestColors(), TestDialogColors());
  std::string search;
  d.AddTextField(2, 16, 30, 30, Bind(search), {"&Suche nach", 2, 5});
  // The second label is split after \x81 because the c that follows would be read as one more
  // digit of the hex escape.
  int boxes = d.AddCheckBoxes(4, 16, 30,
                              {{"schreibweise &ignorieren ", Bind(ignoreCase)},
                               {"r\x81"
                                "ckw\x84rts &suchen        ",
                                Bind(backward)}},
                              {"&Optionen   ", 4, 5});
  d.AddPushButton(7, 15, 8, "&Ok", 201, true);
  // Tab reaches the boxes, Space clears the first, Down moves on without changing anything, and
  // Space sets the second.
  h.console.Keys({key::kTab, key::kSpace, key::kDown, key::kSpace, key::kF1});
  EXPECT_EQ(d.Run(), cmd::kHelp);
  EXPECT_FALSE(ignoreCase);
  EXPECT_TRUE(backward);
  EXPECT_EQ(h.Text(9 + 3, 17 + 15, 7), "[ ] sch");
  EXPECT_EQ(h.Text(9 + 4, 17 + 15, 7), "[X] rüc");

  h.console.Keys({key::kAltI, key::kF1});
  d.Run();
  EXPECT_TRUE(ignoreCase);
  h.console.Click(9 + 4, 17 + 20);
  h.console.Key(key::kEnter);
  EXPECT_EQ(d.Run(), 201);
  EXPECT_FALSE(backward);
  // Enter pressed the default button from the boxes, where the click had put the focus, without
  // moving the focus to Ok.
  EXPECT_EQ(d.focused(), boxes);
}

TEST(Dialog, AControlOutsideTheInteriorMakesTheDialogFail) {
  vk::test::HeadlessPc h;
  Dialog d(h.screen, Rect{30, 10, 50, 12}, TestColors(), TestDialogColors());
  d.AddPushButton(3, 15, 8, "&Ok", 201, true);  // its shadow would stand on row 4
  // The interior has rows 10 to 12, three in all. The fault is known as soon as the button is
  // added; Run then reports it without drawing the window.
  EXPECT_EQ(d.status(), kDialogControlOutside);
  EXPECT_EQ(d.Run(), cmd::kError);
  EXPECT_FALSE(d.window().drawn());

  // An interior starting in column 1 leaves no column for the left frame.
  Dialog off(h.screen, Rect{1, 10, 50, 12}, TestColors(), TestDialogColors());
  EXPECT_EQ(off.Run(), cmd::kError);
}

TEST(Dialog, ProgramCommandsPassThroughAndTheMapIsTheDialogsOwn) {
  vk::test::HeadlessPc h;
  Dialog d(h.screen, Rect{30, 10, 50, 14}, TestColors(), TestDialogColors());
  d.AddPushButton(2, 5, 8, "&Ok", 201, true);
  // Up is a key the dialog may use itself; once it has a command of the program's, Run hands that
  // back.
  d.commandMap().SetKey(key::kUp, 247);
  d.commandMap().SetKey(key::kF1, 246);
  h.console.Keys({key::kUp, key::kF1, key::kCtrlEnter});
  EXPECT_EQ(d.Run(), 247);
  EXPECT_EQ(d.Run(), 246);
  EXPECT_EQ(d.Run(), cmd::kDone);
  // A fresh standard table still gives kHelp, so the changes above stayed in the dialog's own map.
  EXPECT_EQ(DialogKeyTable().Find(key::kF1), cmd::kHelp);
}

}  // namespace
}  // namespace vk::tk
