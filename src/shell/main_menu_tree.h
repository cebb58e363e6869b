// The main menu's items: the bar, the pull-downs of the drives to delete on and to search, the
// Setup and Info pull-downs, each item with its code and its help-line text.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "toolkit/menu.h"
#include "util/drive_table.h"

namespace vk::shell {

namespace menu_code {
constexpr int32_t kDeleteBar = 1;
constexpr int32_t kSearchBar = 2;
constexpr int32_t kStatusReport = 3;
constexpr int32_t kSetupBar = 4;
constexpr int32_t kConfiguration = 5;
constexpr int32_t kLoadSetup = 6;
constexpr int32_t kSaveSetup = 7;
constexpr int32_t kInfoBar = 8;
constexpr int32_t kProgramInfo = 9;
constexpr int32_t kDateTime = 11;
constexpr int32_t kHelp = 12;
constexpr int32_t kQuit = 13;
// Drive i of the drive table is item base + i.
constexpr int32_t kDeleteDriveBase = 64;
constexpr int32_t kSearchDriveBase = 164;
constexpr int32_t kDeleteAllDrives = 91;
constexpr int32_t kSearchAllDrives = 21;
}  // namespace menu_code

// The drives from the third on get their own item when the table holds at least this many.
constexpr int kAllDrivesItemMinDrives = 4;
// The bar spans the first row.
constexpr int kMenuBarColumns = 80;

// Drive item names and help lines.
std::string DriveItemName(char letter);
std::string AllDrivesItemName(const util::DriveTable& drives);
std::string DriveItemHelp(bool search, char letter);
std::string AllDrivesItemHelp(bool search, const util::DriveTable& drives);

// Fills the menu with the items for the drives of the table and installs the error and help
// procedures. 0 when every item found its place; 1 when the menu refused one (the error
// procedure has heard of it).
int BuildMainMenu(tk::Menu& menu, const util::DriveTable& drives,
                  std::function<void(const std::string&)> error, std::function<void(int32_t)> help);

}  // namespace vk::shell
