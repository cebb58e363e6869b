// The main menu of the whole program on the headless console: its pull-downs for the drive
// table, the help line, what each item starts, the item a pass starts on, and the interactive
// start with a drive on the command line.
#include "shell/main_menu.h"

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "codepage/cp437.h"
#include "config/settings_record.h"
#include "dialogs/dialogs_fixture.h"
#include "pc/keys.h"
#include "screen/font_test_files.h"
#include "shell/application.h"
#include "shell/main_menu_tree.h"
#include "support/temp_dir.h"

namespace vk::shell {
namespace {

namespace key = pc::key;
using config::kConfirmNever;

pc::KeyCode Letter(char c) {
  return pc::KeyOfChar(static_cast<uint8_t>(c));
}

// Keys reach the program one at a time, each only when the program waits for one, so a key
// meant for a question is never taken for an interruption of a run, nor dropped as typed ahead
// by a box.
class PatientConsole : public dialogs::test::WatchingConsole {
 public:
  using WatchingConsole::WatchingConsole;
  void Keys(std::initializer_list<pc::KeyCode> keys) {
    for (pc::KeyCode k : keys) keys_.push_back({k, false});
  }
  // A key for a window that only looks for keys without waiting (the clock): handed over at
  // such a look too.
  void PolledKey(pc::KeyCode k) { keys_.push_back({k, true}); }
  // Each character of the UTF-8 text as its key.
  void Type(std::string_view utf8) {
    for (char ch : codepage::Cp437(utf8))
      keys_.push_back({pc::KeyOfChar(static_cast<uint8_t>(ch)), false});
  }
  std::size_t keysLeft() const { return keys_.size(); }

  void PumpInput(pc::Keyboard& keyboard, pc::Mouse& mouse, int waitMs) override {
    const bool due = !keys_.empty() && keyboard.Empty() && (waitMs < 0 || keys_.front().polled);
    if (due) {
      keyboard.Push(keys_.front().key);
      keys_.pop_front();
    } else if (waitMs >= 0) {
      SleepMs(waitMs);
    } else {
      WatchingConsole::PumpInput(keyboard, mouse, waitMs);  // says what the program waited for
    }
  }

 private:
  struct Key {
    pc::KeyCode key;
    bool polled;
  };
  std::deque<Key> keys_;
};

// The rules a setup file holds: rule 1 *.BAK deleting without asking, the rest empty.
std::string SetupFileWithoutQuestions() {
  config::SettingsRecord record;
  config::InstallDefaultSettings(record);
  record.confirm[0] = kConfirmNever;
  record.ext[1].Assign("");
  return std::string(reinterpret_cast<const char*>(&record), sizeof record);
}

std::string SetupFileWithoutRules() {
  config::SettingsRecord record;
  config::InstallDefaultSettings(record);
  record.ext[0].Assign("");
  record.ext[1].Assign("");
  return std::string(reinterpret_cast<const char*>(&record), sizeof record);
}

// The program with drive C: (which holds the program) and `hardDrives` − 1 further drives
// behind the floppy drives A: and B:. The PC starts when the program does, so that the files a
// test puts on the drives are there from the start.
struct MenuRig {
  explicit MenuRig(int hardDrives, std::vector<std::string> args = {}) : args_(std::move(args)) {
    for (int i = 1; i < hardDrives; ++i) others.push_back(std::make_unique<test::TempDir>());
    c.File("veskaro");
  }
  test::TempDir& Drive(char letter) { return letter == 'C' ? c : *others[letter - 'D']; }

  void Keys(std::initializer_list<pc::KeyCode> keys) { console.Keys(keys); }
  void Type(std::string_view utf8) { console.Type(utf8); }

  // The whole program, as started from the shell.
  int RunProgram() {
    Start();
    return app->Run();
  }
  // Prepares the program and runs the menu loop with a help window that notes its topic and
  // what the screen showed. `afterPrepare` may change the program's state first.
  void RunMenu(const std::function<void()>& afterPrepare = {}) {
    Start();
    app->Prepare();
    if (afterPrepare) afterPrepare();
    MainMenu menu(MainMenuEnvironment{app->windowKit(), pc->dos(), app->configuration(),
                                      app->cleanupRun(), app->statistics(), app->driveTable(),
                                      app->programDir(), [this](int topic) {
                                        helpTopics.push_back(topic);
                                        atHelp.push_back(pc->video());
                                      }});
    menu.Setup();
    menu.Run();
    EXPECT_EQ(console.keysLeft(), 0u) << "keys left over";
  }

  std::string Text(const pc::Video& v, int row, int col, int count) const {
    return host::TextAt(v, row, col, count);
  }
  bool Showed(std::string_view utf8) const { return console.ScreenShowing(utf8) != nullptr; }
  const pc::Video* ScreenShowing(std::string_view utf8) const {
    return console.ScreenShowing(utf8);
  }

  test::TempDir c;
  std::vector<std::unique_ptr<test::TempDir>> others;
  PatientConsole console;
  std::unique_ptr<pc::Pc> pc;
  std::unique_ptr<Application> app;
  std::vector<int> helpTopics;
  std::vector<pc::Video> atHelp;

 private:
  void Start() {
    dos::Config config;
    config.drives = {{'A', ""}, {'B', ""}, {'C', c.path()}};
    for (std::size_t i = 0; i < others.size(); ++i)
      config.drives.push_back({static_cast<char>('D' + i), others[i]->path()});
    config.hostWorkingDirectory = c.path();
    config.hostExecutable = c.Path("veskaro");
    pc = std::make_unique<pc::Pc>(console, std::move(config), args_);
    app = std::make_unique<Application>(*pc);
  }
  std::vector<std::string> args_;
};

const char* const kBar =
    " Löschen  Suchen  Statusbericht  Setup  Info  Hilfe                       !Quit ";

std::string Padded(std::string text) {
  // Widths here count glyphs: the texts below hold at most one "ö" (two UTF-8 bytes).
  const bool umlaut = text.find("ö") != std::string::npos;
  text.resize(80 + (umlaut ? 1 : 0), ' ');
  return text;
}

TEST(MainMenu, ThreeDrivesGiveThreeItemsAndNoAllDrivesItem) {
  MenuRig rig(1);
  rig.Keys({key::kDown, key::kF1, key::kEsc, key::kEsc});
  rig.RunMenu();
  ASSERT_EQ(rig.atHelp.size(), 1u);
  const pc::Video& v = rig.atHelp[0];
  EXPECT_EQ(rig.Text(v, 1, 1, 80), kBar);
  EXPECT_EQ(rig.Text(v, 2, 1, 25), "╔═══════════════════════╗");
  EXPECT_EQ(rig.Text(v, 3, 1, 25), "║ Laufwerk  A:          ║");
  EXPECT_EQ(rig.Text(v, 4, 1, 25), "║ Laufwerk  B:          ║");
  EXPECT_EQ(rig.Text(v, 5, 1, 25), "║ Laufwerk  C:          ║");
  EXPECT_EQ(rig.Text(v, 6, 1, 25), "╚═══════════════════════╝");
  EXPECT_EQ(rig.Text(v, 25, 1, 80), Padded(" Löschen auf Laufwerk A:"));
  EXPECT_EQ(host::AttrAt(v, 25, 70), 0x30);
  EXPECT_EQ(rig.helpTopics, std::vector<int>{22});
  // The loop is over: menu and help line are gone, the backdrop is back.
  EXPECT_EQ(host::CharAt(rig.pc->video(), 1, 5), 0xB1);
  EXPECT_EQ(host::CharAt(rig.pc->video(), 25, 5), 0xB1);
}

TEST(MainMenu, TheAllDrivesItemDeletesOnTheDrivesFromTheThirdOn) {
  MenuRig rig(3);
  rig.c.File("VESKARO.CFG", SetupFileWithoutQuestions());
  for (char d : {'C', 'D', 'E'}) rig.Drive(d).File(std::string("OLD") + d + ".BAK", "12");
  rig.Keys({key::kDown, key::kEnd, key::kF1, key::kEnter});
  rig.Keys({key::kEnter});  // " WARNUNG ": Ja
  rig.Keys({key::kEnter});  // " Löschreport "
  rig.Keys({key::kF1, key::kEsc, key::kEsc});
  rig.RunMenu();

  ASSERT_EQ(rig.atHelp.size(), 2u);
  for (const pc::Video& v : rig.atHelp) {  // before the run, and when the menu came back
    EXPECT_EQ(rig.Text(v, 7, 1, 25), "║ Laufwerk  E:          ║");
    EXPECT_EQ(rig.Text(v, 8, 1, 25), "║ Laufwerke C: bis E:   ║");
    EXPECT_EQ(rig.Text(v, 9, 1, 25), "╚═══════════════════════╝");
    EXPECT_EQ(host::AttrAt(v, 8, 2), 0xE1);  // highlighted
    EXPECT_EQ(rig.Text(v, 25, 1, 80), Padded(" Löschen auf den Laufwerken C: bis E:"));
  }
  EXPECT_TRUE(rig.Showed("auf den Laufwerken C: bis E:"));
  EXPECT_TRUE(rig.Showed(" Löschreport "));
  for (char d : {'C', 'D', 'E'}) EXPECT_FALSE(rig.Drive(d).Exists(std::string("OLD") + d + ".BAK"));
  EXPECT_EQ(rig.app->statistics().filesDeleted, 3);
  EXPECT_EQ(rig.helpTopics, (std::vector<int>{22, 22}));
}

// Every drive stays reachable at 25 rows: a drive pull-down that does not fit above the help
// line scrolls, and one that fits stays as it is.
TEST(MainMenu, ManyDrivesScrollAboveTheHelpLine) {
  struct Case {
    int hardDrives;
    char last;
    bool scrolls;
  };
  for (const Case& k : {Case{18, 'T', false}, Case{19, 'U', true}, Case{24, 'Z', true}}) {
    SCOPED_TRACE(k.hardDrives);
    MenuRig rig(k.hardDrives);
    rig.Keys({key::kDown, key::kF1, key::kEnd, key::kF1, key::kEsc, key::kEsc});
    rig.RunMenu();
    ASSERT_EQ(rig.atHelp.size(), 2u);
    const std::string all = std::string("║ Laufwerke C: bis ") + k.last + ":   ║";
    const pc::Video& top = rig.atHelp[0];
    const pc::Video& end = rig.atHelp[1];
    EXPECT_EQ(rig.Text(top, 3, 1, 25), "║ Laufwerk  A:          ║");
    EXPECT_EQ(rig.Text(end, 23, 1, 25), all);
    EXPECT_EQ(host::AttrAt(end, 23, 2), 0xE1);
    EXPECT_EQ(rig.Text(end, 24, 1, 25), "╚═══════════════════════╝");
    EXPECT_EQ(rig.Text(end, 25, 1, 80),
              Padded(std::string(" Löschen auf den Laufwerken C: bis ") + k.last + ":"));
    EXPECT_EQ(rig.Text(top, 23, 25, 1), k.scrolls ? "▼" : "║");
    EXPECT_EQ(rig.Text(end, 3, 25, 1), k.scrolls ? "▲" : "║");
  }
}

// "Programminfo" opens the text window on 25 rows and the logo on 28; either way the menu is
// whole again afterwards. "Datum/Uhrzeit" shows the clock.
TEST(MainMenu, TheInfoItemsOpenTheirWindows) {
  for (int rows : {25, 28}) {
    SCOPED_TRACE(rows);
    MenuRig rig(1);
    if (rows == 28) rig.c.File("VESKARO.DRV", test::BuiltFontFile());
    rig.Keys({key::kAltI, key::kEnter, key::kEsc, key::kF1, key::kDown, key::kEnter});
    rig.console.PolledKey(key::kEsc);
    rig.Keys({key::kEsc, key::kEsc});
    rig.RunMenu();
    EXPECT_EQ(rig.app->screen().Rows(), rows);
    EXPECT_EQ(rig.Showed(" Programminfo "), rows == 25);
    EXPECT_TRUE(rig.Showed("VESKARO  Ver 3.80/C1-1193") || rows == 25);
    EXPECT_TRUE(rig.Showed("Uhrzeit - Datum"));
    ASSERT_EQ(rig.atHelp.size(), 1u);
    EXPECT_EQ(rig.Text(rig.atHelp[0], 1, 1, 80), kBar);
    EXPECT_EQ(rig.Text(rig.atHelp[0], 3, 41, 12), "Programminfo");
  }
}

TEST(MainMenu, ASearchListsWithoutDeleting) {
  MenuRig rig(2);
  rig.Drive('D').File("KEEP.BAK", "1234");
  rig.c.File("HERE.TMP", "1");
  // S opens " Suchen ", D chooses drive D: there.
  rig.Keys({Letter('s'), Letter('d'), key::kEnter, key::kEsc, key::kEsc});
  rig.RunMenu();
  EXPECT_TRUE(rig.Drive('D').Exists("KEEP.BAK"));
  EXPECT_EQ(rig.app->statistics().filesFound, 1);
  EXPECT_EQ(rig.app->statistics().filesDeleted, 0);
  EXPECT_TRUE(rig.Showed("KEEP    .BAK"));
  EXPECT_FALSE(rig.Showed("HERE"));
}

TEST(MainMenu, ASearchWithoutExtensionsIsRefused) {
  MenuRig rig(2);
  rig.c.File("VESKARO.CFG", SetupFileWithoutRules());
  rig.Drive('D').File("KEEP.BAK", "1234");
  rig.Keys({Letter('s'), Letter('d'), key::kEnter, key::kEsc, key::kEsc});
  rig.RunMenu();
  EXPECT_TRUE(rig.Showed("Es wurden keine Extensions eingegeben."));
  EXPECT_EQ(rig.app->statistics().filesFound, 0);
}

TEST(MainMenu, EscOnTheBarAndQuitEndTheLoopWhateverIsHighlighted) {
  const std::vector<std::vector<pc::KeyCode>> ways = {
      {key::kEsc},
      {key::kRight, key::kRight, key::kEsc},            // " Statusbericht "
      {key::kDown, key::kEsc, key::kRight, key::kEsc},  // " Suchen " after its pull-down
      {key::kEnd, key::kLeft, key::kEsc},               // " Hilfe "
      {key::kEnd, key::kEnter},                         // " !Quit "
      {Letter('q')},
  };
  for (const auto& keys : ways) {
    MenuRig rig(1);
    for (pc::KeyCode k : keys) rig.Keys({k});
    rig.RunMenu();
    EXPECT_EQ(rig.app->statistics().filesFound, 0);
    EXPECT_TRUE(rig.helpTopics.empty());
  }
}

TEST(MainMenu, EnterOnStatusberichtShowsTheReport) {
  MenuRig rig(1);
  rig.Keys({key::kRight, key::kRight, key::kEnter, key::kEnter});  // the report, its Ok
  rig.Keys({Letter('b'), key::kEsc});                              // its hot key, Esc
  rig.Keys({key::kF1, key::kEsc});
  rig.RunMenu([&] {
    rig.app->statistics().filesFound = 7;
    rig.app->statistics().bytesFound = 12345;
  });
  EXPECT_TRUE(rig.Showed("Gefundene löschbare Dateien : 7"));
  EXPECT_TRUE(rig.Showed("Diese belegen               : 12.345 Bytes"));
  // Its hot key showed the report again, and the bar stayed on " Statusbericht ".
  EXPECT_EQ(rig.helpTopics, std::vector<int>{menu_code::kStatusReport});
}

TEST(MainMenu, AfterTheSetupDialogKonfigurationIsHighlighted) {
  MenuRig rig(1);
  rig.Keys({Letter('u'), Letter('k'), key::kEsc, key::kF1, key::kEsc, key::kEsc});
  rig.RunMenu();
  EXPECT_TRUE(rig.Showed(" Setup - Konfiguration "));
  ASSERT_EQ(rig.atHelp.size(), 1u);
  const pc::Video& v = rig.atHelp[0];
  EXPECT_EQ(rig.Text(v, 3, 33, 17), "║Konfiguration  ║");
  EXPECT_EQ(rig.Text(v, 4, 33, 17), "╟───────────────╢");
  EXPECT_EQ(host::AttrAt(v, 3, 40), 0xE1);
  EXPECT_EQ(host::AttrAt(v, 5, 37), 0x30);
  EXPECT_EQ(rig.Text(v, 25, 1, 80), Padded(" Konfiguration festlegen"));
  EXPECT_EQ(rig.helpTopics, std::vector<int>{menu_code::kConfiguration});
}

TEST(MainMenu, HelpTopicsOfTheItems) {
  MenuRig rig(1);
  rig.Keys({key::kDown, key::kDown, key::kDown, key::kF1});  // " Laufwerk  C:" to delete on
  rig.Keys({key::kRight, key::kEnd, key::kF1});              // " Laufwerk  C:" to search on
  rig.Keys({key::kRight, key::kF1});                         // " Statusbericht "
  rig.Keys({key::kRight, key::kDown, key::kF1});             // "Setup laden"
  rig.Keys({key::kRight, key::kUp, key::kF1});               // "Datum/Uhrzeit"
  rig.Keys({key::kEsc, key::kRight, key::kEnter});           // " Hilfe " chosen: the index
  rig.Keys({key::kEsc});
  rig.RunMenu();
  EXPECT_EQ(rig.helpTopics, (std::vector<int>{22, 23, 3, 6, 11, 0}));
  for (int32_t code : {65, 90, 91}) EXPECT_EQ(MenuHelpTopic(code), 22) << code;
  for (int32_t code : {165, 190, 21}) EXPECT_EQ(MenuHelpTopic(code), 23) << code;
  for (int32_t code : {1, 5, 13, 64, 92, 164, 191}) EXPECT_EQ(MenuHelpTopic(code), code) << code;
}

// The help file the build makes, as the program finds it beside itself.
std::string BuiltHelpFile() {
  const char* dir = std::getenv("VK_BUILD_DIR");
  std::ifstream in(std::string(dir != nullptr ? dir : ".") + "/VESKARO.HLP", std::ios::binary);
  EXPECT_TRUE(in) << "VESKARO.HLP is missing (build 'helpfile')";
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

TEST(MainMenu, F1HilfeAndTheSetupDialogsHelpOpenTheHelpFileBesideTheProgram) {
  MenuRig rig(1);
  rig.c.File("VESKARO.HLP", BuiltHelpFile());
  rig.Keys({key::kF1, key::kEsc});  // on " Löschen ": topic 1
  rig.Keys({key::kRight, key::kRight, key::kRight, key::kRight, key::kRight, key::kEnter,
            key::kEsc});  // " Hilfe ": the index
  rig.Keys({key::kLeft, key::kLeft, key::kEnter, key::kEnter, key::kF1, key::kEsc,
            key::kEsc});  // F1 in the setup dialog: topic 10
  rig.Keys({key::kEsc, key::kEsc});
  EXPECT_EQ(rig.RunProgram(), kExitOk);
  EXPECT_EQ(rig.console.keysLeft(), 0u);
  const pc::Video* topic = rig.ScreenShowing(" Menü Löschen ");
  ASSERT_NE(topic, nullptr);
  EXPECT_EQ(rig.Text(*topic, 4, 4, 9), "╔═[Index]");
  const pc::Video* index = rig.ScreenShowing("Erste Schritte mit VESKARO");
  ASSERT_NE(index, nullptr);
  EXPECT_EQ(rig.Text(*index, 4, 4, 5), "╔═[■]");
  const pc::Video* setup = rig.ScreenShowing("Hier bestimmen Sie, welche Dateien");
  ASSERT_NE(setup, nullptr);
  EXPECT_TRUE(host::ScreenContains(*setup, "Setup - Konfiguration")) << "the dialog beneath";
}

TEST(MainMenu, WithoutItsHelpFileTheProgramSaysWhereItLooked) {
  MenuRig rig(1);
  rig.Keys({key::kF1, key::kEnter, key::kEsc});
  EXPECT_EQ(rig.RunProgram(), kExitOk);
  EXPECT_TRUE(rig.Showed("Hilfedatei «C:\\VESKARO.HLP» konnte auf aktuellem"));
  EXPECT_TRUE(rig.Showed("Verzeichnis «C:» nicht gefunden werden!"));
}

TEST(MainMenu, SetupFileSavedAndLoadedFromTheMenu) {
  MenuRig rig(1);
  rig.Keys({Letter('u'), Letter('l'), key::kEnter});  // nothing to load yet: the error box
  rig.Keys({key::kDown, key::kEnter});                // "Setup sichern"
  rig.Keys({key::kUp, key::kUp, key::kEnter});        // "Konfiguration": rule 5 gets NEU.ABC
  rig.Keys({pc::AltKeyOf('5')});
  rig.Type("neu");
  rig.Keys({pc::AltKeyOf('5')});
  rig.Type("abc");
  rig.Keys({key::kEnter});
  rig.Keys({key::kDown, key::kEnter});  // "Setup laden" brings back what was saved
  rig.Keys({key::kEsc, key::kEsc});
  config::SettingsRecord saved;
  rig.RunMenu([&] {
    config::SettingsRecord& s = rig.app->configuration().settings;
    s.mask[5].Assign("OLD*");
    s.ext[5].Assign("OLD");
    s.mask[6].chars = {'R', 'E', 'S', 'T', '1', '2', '3', '4'};  // remains behind the length
    saved = s;
  });
  const config::SettingsRecord& s = rig.app->configuration().settings;
  EXPECT_TRUE(rig.Showed("Kann Setupdatei VESKARO.CFG auf"));
  EXPECT_TRUE(rig.Showed("C: nicht finden!"));
  EXPECT_TRUE(rig.Showed("Setupdatei gesichert nach:"));
  EXPECT_TRUE(rig.Showed("C:\\VESKARO.CFG"));
  EXPECT_TRUE(rig.Showed("Typ 5: neu"));
  EXPECT_TRUE(rig.Showed("Setupdatei wurde geladen"));
  const std::string file = rig.c.Read("VESKARO.CFG");
  ASSERT_EQ(file.size(), sizeof saved);
  EXPECT_EQ(std::memcmp(file.data(), &saved, sizeof saved), 0);
  EXPECT_EQ(std::memcmp(&s, &saved, sizeof saved), 0);
  EXPECT_TRUE(rig.app->configuration().setupFileUsed);
}

// --- the interactive start -------------------------------------------------------------------

TEST(InteractiveStart, ADriveOnTheCommandLineIsWarnedAboutBeforeTheMenu) {
  MenuRig rig(1, {"c:"});
  rig.c.File("A.BAK", "1");
  rig.Keys({Letter('n'), key::kEsc});  // the warning: Nein; then the menu
  EXPECT_EQ(rig.RunProgram(), kExitOk);
  const pc::Video* warning = rig.ScreenShowing("auf Laufwerk C:");
  ASSERT_NE(warning, nullptr);
  EXPECT_EQ(host::TextAt(*warning, 1, 1, 80), kBar);  // the menu is there already
  EXPECT_TRUE(rig.c.Exists("A.BAK"));
  EXPECT_TRUE(host::ScreenContains(rig.pc->video(), "VESKARO  Ver 3.80/C1-1193"));
}

TEST(InteractiveStart, AlleDeletesOnTheHardDrivesThenTheMenuRuns) {
  MenuRig rig(2, {"ALLE"});
  rig.c.File("VESKARO.CFG", SetupFileWithoutQuestions());
  rig.c.File("A.BAK", "1");
  rig.Drive('D').File("B.BAK", "12");
  rig.Keys({key::kEnter, key::kEnter});  // Ja; the Löschreport
  rig.Keys({key::kRight, key::kRight, key::kEnter, key::kEnter, key::kEsc});
  EXPECT_EQ(rig.RunProgram(), kExitOk);
  EXPECT_TRUE(rig.Showed("auf den Laufwerken C: bis D:"));
  EXPECT_FALSE(rig.c.Exists("A.BAK"));
  EXPECT_FALSE(rig.Drive('D').Exists("B.BAK"));
  EXPECT_TRUE(rig.Showed("Davon wurden gelöscht       : 2"));
}

TEST(InteractiveStart, ADriveThatIsNotThereIsNamedAndTheMenuFollows) {
  MenuRig rig(1, {"Z:", "x"});
  rig.Keys({key::kEnter, key::kEsc});
  EXPECT_EQ(rig.RunProgram(), kExitOk);
  const pc::Video* error = rig.ScreenShowing("Laufwerk Z: ist nicht vorhanden!");
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(host::TextAt(*error, 1, 1, 80), kBar);
  EXPECT_FALSE(rig.Showed(" WARNUNG "));
}

}  // namespace
}  // namespace vk::shell
