#include "shell/main_menu_tree.h"

#include "codepage/cp437.h"

namespace vk::shell {

namespace {

constexpr int kDriveHotKey = 12;
constexpr int kFirstHardDrive = 3;
constexpr int kPullDownTop = 3;

// The delete or search pull-down: one item per drive, then the item for the drives from the
// third on where there are enough of them.
void AddDriveItems(tk::Menu& menu, int bar, const util::DriveTable& drives, bool search, int left,
                   int right) {
  const int n = drives.count;
  const bool allDrives = n >= kAllDrivesItemMinDrives;
  menu.SetPullDown(bar, tk::Rect{left, kPullDownTop, right, n + 2 + (allDrives ? 1 : 0)});
  const int32_t base = search ? menu_code::kSearchDriveBase : menu_code::kDeleteDriveBase;
  for (int i = 1; i <= n; ++i) {
    const char letter = drives.Letter(i);
    menu.AddItem(bar, DriveItemName(letter), i, kDriveHotKey, base + i,
                 DriveItemHelp(search, letter));
  }
  if (allDrives)
    menu.AddItem(bar, AllDrivesItemName(drives), n + 1, 0,
                 search ? menu_code::kSearchAllDrives : menu_code::kDeleteAllDrives,
                 AllDrivesItemHelp(search, drives));
}

}  // namespace

std::string DriveItemName(char letter) {
  return std::string(" Laufwerk  ") + letter + ":";
}

std::string AllDrivesItemName(const util::DriveTable& drives) {
  return std::string(" Laufwerke C: bis ") + drives.Letter(drives.count) + ":";
}

std::string DriveItemHelp(bool search, char letter) {
  return (search ? std::string(" Suchen auf Laufwerk ") : " Löschen auf Laufwerk "_cp) + letter +
         ":";
}

std::string AllDrivesItemHelp(bool search, const util::DriveTable& drives) {
  return (search ? std::string(" Suchen") : " Löschen"_cp) + " auf den Laufwerken " +
         drives.Letter(kFirstHardDrive) + ": bis " + drives.Letter(drives.count) + ":";
}

int BuildMainMenu(tk::Menu& menu, const util::DriveTable& drives,
                  std::function<void(const std::string&)> error,
                  std::function<void(int32_t)> help) {
  using namespace menu_code;
  int status = 0;
  menu.SetErrorProcedure([&status, &error](const std::string& message) {
    status = 1;
    if (error) error(message);
  });

  const int erase = menu.AddBarItem(" Löschen "_cp, 1, 2, kDeleteBar,
                                    " Auswahl des Laufwerkes, auf dem gelöscht werden soll"_cp);
  AddDriveItems(menu, erase, drives, false, 2, 24);
  const int search = menu.AddBarItem(" Suchen ", 10, 2, kSearchBar,
                                     " Auswahl des Laufwerkes, auf dem gesucht werden soll");
  AddDriveItems(menu, search, drives, true, 11, 33);
  menu.AddBarItem(" Statusbericht ", 18, 8, kStatusReport,
                  " Statusbericht über letztes Löschen / Suchen"_cp);

  const int setup = menu.AddBarItem(" Setup ", 33, 5, kSetupBar,
                                    " Konfiguration festlegen / Setupdatei laden/sichern");
  menu.SetPullDown(setup, tk::Rect{34, 3, 48, 6});
  menu.AddItem(setup, "Konfiguration", 1, 1, kConfiguration, " Konfiguration festlegen");
  menu.AddSeparator(setup, 2);
  menu.AddItem(setup, "Setup laden", 3, 7, kLoadSetup, " Setupdatei laden");
  menu.AddItem(setup, "Setup sichern", 4, 7, kSaveSetup, " Setupdatei sichern");

  const int info = menu.AddBarItem(" Info ", 40, 2, kInfoBar, " Programm- / Systeminformation");
  menu.SetPullDown(info, tk::Rect{41, 3, 55, 4});
  menu.AddItem(info, "Programminfo", 1, 1, kProgramInfo, " Programminformation");
  menu.AddItem(info, "Datum/Uhrzeit", 2, 1, kDateTime, " Aktuelles Datum / aktuelle Zeit");

  menu.AddBarItem(" Hilfe ", 46, 2, kHelp, " Hilfesystem zum Programm");
  menu.AddBarItem(" !Quit ", 74, 3, kQuit, " Programm beenden");

  menu.SetErrorProcedure(std::move(error));
  menu.SetHelpProcedure(std::move(help));
  return status;
}

}  // namespace vk::shell
