// The main menu: the program's main loop. A bar on the first row with pull-downs, a help line on
// the last row, and the dispatch of every item to its function — delete and search runs, the
// status report, the setup dialog, loading and saving the setup file, the information and
// date/time windows. Leaving the bar ends the program.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "config/settings_record.h"
#include "config/setup_dialog.h"
#include "pc/dos/dos.h"
#include "run/cleanup_run.h"
#include "run/run_statistics.h"
#include "screen/window_kit.h"
#include "toolkit/menu.h"
#include "toolkit/window.h"
#include "util/drive_table.h"

namespace vk::shell {

// What the menu's functions work on; the program owns all of it.
struct MainMenuEnvironment {
  screen::WindowKit& kit;
  dos::Dos& dos;
  config::Configuration& configuration;
  run::CleanupRun& cleanupRun;
  const run::RunStatistics& statistics;
  const util::DriveTable& drives;
  const std::string& programDir;
  // The help window at a topic: F1 on an item, the " Hilfe " item, the setup dialog's help.
  config::ShowHelpProcedure showHelp;
};

// The help topic of F1 on a menu item: 22 for the delete items, 23 for the search items, the
// item's code for every other item.
int MenuHelpTopic(int32_t code);

class MainMenu {
 public:
  explicit MainMenu(MainMenuEnvironment environment);
  MainMenu(const MainMenu&) = delete;
  MainMenu& operator=(const MainMenu&) = delete;

  // Builds the menu and the help line and draws them.
  void Setup();
  // The loop: returns when the user leaves the bar or quits; the menu and the help line are then
  // gone from the screen.
  void Run();

  tk::Menu& menu() { return menu_; }
  // The item the next pass starts on (0: the menu's first).
  int32_t lastCode() const { return lastCode_; }

 private:
  void MenuError(const std::string& message);
  void MenuHelp(int32_t code);
  void ShowHelp(int topic);
  // Carries out an item; false when the program is to end.
  bool Dispatch(int32_t code, bool selected);
  void DeleteRun(int32_t code);
  // The program information: the graphic window on 28 rows, else the text window.
  void ShowInfo();
  void SearchRun(int32_t code);

  MainMenuEnvironment env_;
  tk::Menu menu_;
  std::unique_ptr<tk::Window> helpLine_;
  int32_t lastCode_ = 0;
};

}  // namespace vk::shell
