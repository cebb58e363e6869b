// The setup dialog on the headless console: its layout on 25 and 28 rows, what the keyboard
// reaches, how edits are tidied, the safety checks of Ok with their questions and notices, and
// the ways out that give the record back unchanged.
#include "config/setup_dialog.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "codepage/cp437.h"
#include "config/rule_validation.h"
#include "dialogs/dialogs_fixture.h"
#include "host/consoles/script_error.h"
#include "pc/keys.h"
#include "screen/colors.h"

namespace vk::config {
namespace {

namespace key = pc::key;

pc::KeyCode Letter(char c) {
  return pc::KeyOfChar(static_cast<uint8_t>(c));
}

struct RuleText {
  std::string mask;
  std::string ext;
  uint8_t confirm;
};

RuleText RuleOf(const SettingsRecord& s, int rule) {
  const auto r = static_cast<std::size_t>(rule - 1);
  return {s.mask[r].Value(), s.ext[r].Value(), s.confirm[r]};
}

bool operator==(const RuleText& a, const RuleText& b) {
  return a.mask == b.mask && a.ext == b.ext && a.confirm == b.confirm;
}

std::ostream& operator<<(std::ostream& out, const RuleText& r) {
  return out << '"' << r.mask << "\".\"" << r.ext << "\" confirm " << int(r.confirm);
}

// The program's state around the dialog: a PC that keeps every screen shown, the window kit,
// the configuration with the default rules, and the help topics the dialog asked for.
struct SetupRig {
  dialogs::test::WatchedPc h;
  screen::ScreenFont font{h.screen};
  screen::WindowKit kit{h.screen, font};
  Configuration configuration;
  std::vector<int> helpTopics;
  std::vector<SettingsRecord> settingsAtHelp;

  SetupRig() { InstallDefaultSettings(configuration.settings); }

  void SetRule(int rule, std::string_view mask, std::string_view ext, uint8_t confirm) {
    const auto r = static_cast<std::size_t>(rule - 1);
    configuration.settings.mask[r].Assign(mask);
    configuration.settings.ext[r].Assign(ext);
    configuration.settings.confirm[r] = confirm;
  }
  RuleText Rule(int rule) const { return RuleOf(configuration.settings, rule); }

  void UseFourteenLineFont() {
    std::vector<uint8_t> glyphs(256 * 14, 0x18);
    h.pc.video().LoadUserFont(0, 14, 256, 0, true, glyphs.data());
    h.screen.Redetect();
  }

  // Keys for the dialog itself, which reads whatever is typed ahead.
  void Keys(std::initializer_list<pc::KeyCode> keys) { h.console.Keys(keys); }
  void Text(std::string_view utf8) { h.console.Text(utf8); }
  // An answer to a box. Boxes drop the keys typed ahead when they start and when they end, so
  // the answer comes after two pauses (small mouse moves), one for each.
  void Answer(pc::KeyCode k) {
    h.console.Move(25, 80);
    h.console.Move(25, 79);
    h.console.Key(k);
  }

  // The dialog up to its end. F1 records the topic and the record as the dialog left it.
  void Run() {
    RunSetupDialog(kit, configuration, [this](int topic) {
      helpTopics.push_back(topic);
      settingsAtHelp.push_back(configuration.settings);
    });
  }

  bool Showed(std::string_view utf8) const { return h.console.ScreenShowing(utf8) != nullptr; }
  const pc::Video* ScreenShowing(std::string_view utf8) const {
    return h.console.ScreenShowing(utf8);
  }
};

// The first column of the masks.
constexpr int kMaskColumn = 26;

// The dialog as it first shows, from the left frame column to the right one.
void ExpectLayout(int rows) {
  SetupRig rig;
  if (rows == 28) rig.UseFourteenLineFont();
  ASSERT_EQ(rig.h.screen.Rows(), rows);
  rig.SetRule(3, "OLD", "", kConfirmAlways);  // a mask without extension is not shown
  rig.SetRule(4, "  ", "X", kConfirmNever);   // an extension without mask shows "*"
  rig.configuration.setupFileUsed = true;
  std::vector<std::string> shown;
  const int top = rows == 28 ? 5 : 3;  // the interior's first row
  uint8_t focusedField = 0;
  uint8_t otherField = 0;
  rig.Keys({key::kF1, key::kEsc});
  RunSetupDialog(rig.kit, rig.configuration, [&](int) {
    for (int row = 1; row <= rows; ++row) shown.push_back(rig.h.Text(row, 16, 49));
    focusedField = rig.h.Attr(top + 3, kMaskColumn);
    otherField = rig.h.Attr(top + 4, kMaskColumn);
  });
  ASSERT_EQ(shown.size(), static_cast<std::size_t>(rows));
  // Rule 1's mask has the focus: selected entry field; the others: entry field.
  EXPECT_EQ(focusedField, 0x1F);
  EXPECT_EQ(otherField, 0x1E);

  struct Line {
    int row;  // interior row; 0 and 21 are the frame lines
    const char* text;
  };
  const Line lines[] = {
      {0, "┌─[■]──────── Setup - Konfiguration ────────────┐"},
      {1, "│                                               │"},
      {2, "│   Löschen/Suchen von │  Löschen bestätigen    │"},
      {3, "│  ────────────────────┼──────────────────────  │"},
      {4, "│  Typ 1: *       .BAK │  (•) Immer  ( ) Nie    │"},
      {5, "│  Typ 2: *       .TMP │  (•) Immer  ( ) Nie    │"},
      {6, "│  Typ 3:         .    │  (•) Immer  ( ) Nie    │"},
      {7, "│  Typ 4: *       .X   │  ( ) Immer  (•) Nie    │"},
      {12, "│  Typ 9:         .    │  (•) Immer  ( ) Nie    │"},
      {14, "│  Scanmodus:                                   │"},
      {15, "│  (•) ohne Extensions    ( ) mit Extensions    │"},
      {17, "│  Setupdatei: wurde geladen                    │"},
      {19, "│         Ok   ▄    Abbruch ▄     Hilfe  ▄      │"},
      {20, "│       ▀▀▀▀▀▀▀▀    ▀▀▀▀▀▀▀▀▀    ▀▀▀▀▀▀▀▀▀      │"},
      {21, "└───────────────────────────────────────────────┘"},
  };
  for (const Line& line : lines)
    EXPECT_EQ(shown[static_cast<std::size_t>(top + line.row - 2)], line.text)
        << rows << " rows, interior row " << line.row;
  // The dialog is gone again and took nothing with it: Esc restored the mask without extension.
  EXPECT_FALSE(rig.h.Shows("Setup - Konfiguration"));
  EXPECT_EQ(rig.Rule(3), (RuleText{"OLD", "", kConfirmAlways}));
}

TEST(SetupDialog, LayoutOnTwentyFiveRows) {
  ExpectLayout(25);
}

TEST(SetupDialog, LayoutOnTwentyEightRowsIsTwoRowsLower) {
  ExpectLayout(28);
}

TEST(SetupDialog, TellsWhetherTheSetupFileWasUsed) {
  SetupRig rig;
  rig.Keys({key::kEsc});
  rig.Run();
  EXPECT_TRUE(rig.Showed("Setupdatei: nicht geladen/gefunden"));
}

TEST(SetupDialog, OkKeepsTheEditsTidied) {
  SetupRig rig;
  // Alt with a rule's digit goes to its mask, pressed again to its extension; Alt-I and Alt-N
  // then set the confirmation of that rule.
  rig.Keys({pc::AltKeyOf('3'), pc::AltKeyOf('3')});
  rig.Text("bak");
  rig.Keys({pc::AltKeyOf('4')});
  rig.Text(" test ");
  rig.Keys({pc::AltKeyOf('4')});
  rig.Text("tmp");
  rig.Keys({pc::AltKeyOf('7')});
  rig.Text("ab*cd");
  rig.Keys({pc::AltKeyOf('7')});
  rig.Text("ä");
  rig.Keys({key::kAltN, key::kAltM, key::kEnter});
  rig.Run();
  EXPECT_EQ(rig.Rule(3), (RuleText{"*", "BAK", kConfirmAlways}));
  EXPECT_EQ(rig.Rule(4), (RuleText{"TEST", "TMP", kConfirmAlways}));
  EXPECT_EQ(rig.Rule(7), (RuleText{"AB*", "Ä"_cp, kConfirmNever}));
  EXPECT_EQ(rig.configuration.settings.scanMode, kScanAll);
  EXPECT_EQ(rig.Rule(1), (RuleText{"*", "BAK", kConfirmAlways}));
}

TEST(SetupDialog, EachFinishedFieldEditShowsTheExtensionTidied) {
  SetupRig rig;
  rig.Keys({pc::AltKeyOf('5'), pc::AltKeyOf('5')});
  rig.Text(" z");
  rig.Keys({key::kTab, key::kF1, key::kEsc});  // leaving the field finishes the edit
  rig.Run();
  ASSERT_EQ(rig.settingsAtHelp.size(), 1u);
  EXPECT_EQ(RuleOf(rig.settingsAtHelp[0], 5), (RuleText{"*", "Z", kConfirmAlways}));
  EXPECT_EQ(rig.helpTopics, std::vector<int>{kSetupHelpTopic});
  EXPECT_EQ(rig.Rule(5), (RuleText{"", "", kConfirmAlways}));  // Esc took it back
}

TEST(SetupDialog, TabReachesEveryControlInRuleOrder) {
  // From the first mask: mask, extension and confirmation of each rule, then the scan mode and
  // the buttons; Space on a confirmation group selects the item under its cursor.
  SetupRig rig;
  rig.SetRule(9, "", "", kConfirmNever);
  for (int i = 0; i < 8 * 3; ++i) rig.Keys({key::kTab});
  rig.Text("q");
  rig.Keys({key::kTab});
  rig.Text("lst");
  rig.Keys({key::kTab, key::kLeft, key::kTab, key::kRight, key::kEnter});
  rig.Run();
  EXPECT_EQ(rig.Rule(9), (RuleText{"Q", "LST", kConfirmAlways}));
  EXPECT_EQ(rig.configuration.settings.scanMode, kScanAll);
}

TEST(SetupDialog, TheHelpButtonAndF1AskForTheSetupTopic) {
  SetupRig rig;
  rig.Keys({key::kAltH, key::kF1, key::kEsc});
  rig.Run();
  EXPECT_EQ(rig.helpTopics, (std::vector<int>{kSetupHelpTopic, kSetupHelpTopic}));
}

// Esc, Abbruch and the close box after edits in several fields.
TEST(SetupDialog, EveryWayOutButOkGivesBackTheRecordByteForByte) {
  enum Way { kEsc, kCancelButton, kCloseBox };
  for (Way way : {kEsc, kCancelButton, kCloseBox}) {
    SetupRig rig;
    SettingsRecord& s = rig.configuration.settings;
    // Remains of longer texts behind the lengths, a mask without extension and one with blanks.
    s.mask[0].chars = {'*', 'L', 'D', 'N', 'A', 'M', 'E', '1'};
    s.ext[1].chars = {'T', 'M', 'P'};
    s.ext[1].length = 1;
    s.mask[2].Assign("NOEXT");
    s.mask[3].Assign(" AB ");
    s.ext[3].Assign("x");
    s.scanMode = kScanAll;
    SettingsRecord before = s;

    rig.Text("new");
    rig.Keys({pc::AltKeyOf('2'), pc::AltKeyOf('2')});
    rig.Text("abc");
    rig.Keys({key::kAltN, key::kAltO});
    rig.Keys({pc::AltKeyOf('4')});
    rig.Text("q");
    rig.Keys({key::kTab});
    switch (way) {
      case kEsc:
        rig.Keys({key::kEsc});
        break;
      case kCancelButton:
        rig.Keys({key::kAltA});
        break;
      case kCloseBox:
        rig.h.console.Click(2, 19);  // "[■]" on the top frame line
        break;
    }
    rig.Run();
    EXPECT_EQ(std::memcmp(&s, &before, sizeof s), 0) << "way " << way;
    EXPECT_FALSE(rig.h.Shows("Setup - Konfiguration")) << "way " << way;
  }
}

TEST(SetupDialog, AFailedCheckKeepsTheDialogOpenOnTheCorrectedRules) {
  SetupRig rig;
  rig.SetRule(3, "*", "com", kConfirmNever);
  rig.Keys({key::kEnter});
  rig.Answer(Letter('j'));        // discard COM
  rig.Answer(key::kF1);           // the dialog is still there
  rig.Answer(pc::AltKeyOf('3'));  // and takes a new rule 3
  rig.Text("x");
  rig.Keys({pc::AltKeyOf('3')});
  rig.Text("old");
  rig.Keys({key::kEnter});
  rig.Run();
  ASSERT_EQ(rig.settingsAtHelp.size(), 1u);
  EXPECT_EQ(RuleOf(rig.settingsAtHelp[0], 3), (RuleText{"", "", kConfirmAlways}));
  EXPECT_EQ(rig.Rule(3), (RuleText{"X", "OLD", kConfirmAlways}));
}

TEST(SetupDialog, ADialogThatCannotBeCreatedEndsTheProgram) {
  SetupRig rig;
  rig.h.screen.GotoXY(1, 1);
  try {
    OpenSetupDialog(rig.kit, 17, 3, 63, 40, screen::DefaultColors(), screen::DefaultDialogColors());
    FAIL() << "the program went on";
  } catch (const host::ProgramExit& exit) {
    EXPECT_EQ(exit.code, 1);
  }
  EXPECT_EQ(rig.h.Text(1, 1, 41), "Fehler beim Initialisieren der DialogBox!");
}

// --- the checks of Ok on their own -------------------------------------------------------------

struct CheckCase {
  const char* name;
  int rule;
  RuleText given;
  std::vector<pc::KeyCode> answers;  // to the boxes, in order
  std::vector<const char*> boxes;    // a line of each box shown, in order
  RuleText expected;
  bool accepted;
};

TEST(ValidateRules, CleansUpAndGuardsEachRule) {
  const char* kQuestion = "gehört zur Gruppe ausführbarer Dateien!";
  const char* kForced = "aus Sicherheitsgründen auf «Immer» geschaltet!";
  const char* kWildcard = "Wildcards wie [?] [*] in Extensions können aus";
  const char* kDot = "Extension [.] kann nicht akzeptiert werden!";
  const CheckCase cases[] = {
      {"empty mask", 3, {"", "bak", kConfirmAlways}, {}, {}, {"*", "BAK", kConfirmAlways}, true},
      {"blanks", 2, {" test ", " tm", kConfirmNever}, {}, {}, {"TEST", "TM", kConfirmNever}, true},
      {"after star", 5, {"ab*cd", "x", kConfirmNever}, {}, {}, {"AB*", "X", kConfirmNever}, true},
      {"exe kept",
       1,
       {"*", "exe", kConfirmNever},
       {Letter('n'), key::kEnter},
       {"Gewählte Extension [EXE] in Feld 1", kForced},
       {"*", "EXE", kConfirmAlways},
       true},
      {"exe asking",
       4,
       {"*", "EXE", kConfirmAlways},
       {key::kEsc},
       {"Gewählte Extension [EXE] in Feld 4"},
       {"*", "EXE", kConfirmAlways},
       true},
      {"com gone",
       6,
       {"x*", "Com", kConfirmNever},
       {Letter('j')},
       {kQuestion},
       {"", "", kConfirmAlways},
       false},
      {"sys by Enter",
       9,
       {"*", "sys", kConfirmAlways},
       {key::kEnter},
       {"[SYS] in Feld 9"},
       {"", "", kConfirmAlways},
       false},
      {"wildcard",
       1,
       {"*", "B?K", kConfirmNever},
       {key::kEnter},
       {kWildcard},
       {"*", "B?K", kConfirmAlways},
       true},
      {"wildcard asking", 1, {"*", "*", kConfirmAlways}, {}, {}, {"*", "*", kConfirmAlways}, true},
      {"dot",
       2,
       {"*", ".", kConfirmNever},
       {key::kEnter},
       {kDot},
       {"*", "", kConfirmAlways},
       false},
      {"inner dot",
       3,
       {"A", "A.B", kConfirmAlways},
       {key::kEnter},
       {kDot},
       {"A", "", kConfirmAlways},
       false},
      {"dot and star",
       7,
       {"*", "*.", kConfirmNever},
       {key::kEnter, key::kEnter},
       {kWildcard, kDot},
       {"*", "", kConfirmAlways},
       false},
  };
  for (const CheckCase& c : cases) {
    SetupRig rig;
    SettingsRecord& s = rig.configuration.settings;
    for (int i = 0; i < kRuleCount; ++i) rig.SetRule(i + 1, "", "", kConfirmAlways);
    rig.SetRule(c.rule, c.given.mask, c.given.ext, c.given.confirm);
    for (pc::KeyCode answer : c.answers) rig.Answer(answer);
    EXPECT_EQ(ValidateRules(rig.kit, s), c.accepted) << c.name;
    EXPECT_EQ(rig.Rule(c.rule), c.expected) << c.name;
    EXPECT_EQ(rig.h.console.pending(), 0u) << c.name << ": a box too few";
    const pc::Video* previous = nullptr;
    for (const char* line : c.boxes) {
      const pc::Video* screen = rig.ScreenShowing(line);
      EXPECT_NE(screen, nullptr) << c.name << ": no box showed \"" << line << "\"";
      if (previous != nullptr && screen != nullptr) {
        EXPECT_LT(previous, screen) << c.name;
      }
      previous = screen;
    }
    if (c.boxes.empty()) {
      EXPECT_FALSE(rig.Showed("[")) << c.name;
    }
  }
}

TEST(ValidateRules, ProblemRulesAreTakenUpInRuleOrder) {
  SetupRig rig;
  rig.SetRule(2, "*", "bat", kConfirmNever);
  rig.SetRule(5, "*", "b?k", kConfirmNever);
  rig.SetRule(8, "*", "ovr", kConfirmNever);
  rig.Answer(Letter('n'));  // BAT kept
  rig.Answer(key::kEnter);  // its «Immer» notice
  rig.Answer(key::kEnter);  // the wildcard notice of rule 5
  rig.Answer(Letter('j'));  // OVR discarded
  EXPECT_FALSE(ValidateRules(rig.kit, rig.configuration.settings));
  EXPECT_EQ(rig.Rule(2), (RuleText{"*", "BAT", kConfirmAlways}));
  EXPECT_EQ(rig.Rule(5), (RuleText{"*", "B?K", kConfirmAlways}));
  EXPECT_EQ(rig.Rule(8), (RuleText{"", "", kConfirmAlways}));
  const pc::Video* shown[] = {
      rig.ScreenShowing("[BAT] in Feld 2"), rig.ScreenShowing("Extension [BAT] wurde"),
      rig.ScreenShowing("Wildcards wie"), rig.ScreenShowing("[OVR] in Feld 8")};
  for (std::size_t i = 0; i < 4; ++i) {
    ASSERT_NE(shown[i], nullptr) << i;
    if (i > 0) {
      EXPECT_LT(shown[i - 1], shown[i]) << i;
    }
  }
}

TEST(ValidateRules, TheQuestionBoxLooksAsItShould) {
  SetupRig rig;
  rig.SetRule(1, "*", "exe", kConfirmAlways);
  rig.Answer(key::kEsc);
  ValidateRules(rig.kit, rig.configuration.settings);
  const pc::Video* screen = rig.ScreenShowing("Extension verwerfen?");
  ASSERT_NE(screen, nullptr);
  std::string text = host::ScreenDump(*screen);
  for (const char* line :
       {"Gewählte Extension [EXE] in Feld 1", "gehört zur Gruppe ausführbarer Dateien!",
        "Es besteht die Gefahr, daß wichtige", "Programme gelöscht werden!", "Ja", "Nein"})
    EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
}

TEST(ValidateRules, ExecutableExtensions) {
  for (const char* ext : {"EXE", "com", " Sys", "BAT ", "ovr"})
    EXPECT_TRUE(IsExecutableExtension(ext)) << ext;
  for (const char* ext : {"", "EX", "EXEC", "E?E", "BAK", "C M"})
    EXPECT_FALSE(IsExecutableExtension(ext)) << ext;
}

}  // namespace
}  // namespace vk::config
