#include "shell/main_menu.h"

#include "config/setup_file.h"
#include "config/setup_file_boxes.h"
#include "run/run_checks.h"
#include "run/status_report.h"
#include "shell/help_line.h"
#include "shell/info_windows.h"
#include "shell/main_menu_tree.h"

namespace vk::shell {

namespace {

constexpr int kDeleteHelpTopic = 22;
constexpr int kSearchHelpTopic = 23;
constexpr int kHelpIndexTopic = 0;
constexpr int kLastDrive = 26;
// The program's own font gives 28 rows; then the information window shows the logo.
constexpr int kGraphicInfoRows = 28;

bool IsDeleteItem(int32_t code) {
  return (code > menu_code::kDeleteDriveBase && code <= menu_code::kDeleteDriveBase + kLastDrive) ||
         code == menu_code::kDeleteAllDrives;
}

bool IsSearchItem(int32_t code) {
  return (code > menu_code::kSearchDriveBase && code <= menu_code::kSearchDriveBase + kLastDrive) ||
         code == menu_code::kSearchAllDrives;
}

}  // namespace

int MenuHelpTopic(int32_t code) {
  if (IsDeleteItem(code)) return kDeleteHelpTopic;
  if (IsSearchItem(code)) return kSearchHelpTopic;
  return static_cast<int>(code);
}

MainMenu::MainMenu(MainMenuEnvironment environment)
    : env_(std::move(environment)),
      menu_(env_.kit.screen(), tk::Rect{1, 1, kMenuBarColumns, 1}, env_.kit.colors()) {}

void MainMenu::MenuError(const std::string& /*message*/) {
  env_.kit.screen().Bell();
}

void MainMenu::ShowHelp(int topic) {
  if (env_.showHelp) env_.showHelp(topic);
}

void MainMenu::MenuHelp(int32_t code) {
  ShowHelp(MenuHelpTopic(code));
}

void MainMenu::Setup() {
  tk::Screen& screen = env_.kit.screen();
  // Items the menu refuses only sound the bell, and a help line that cannot be drawn stays
  // away; the program goes on with what there is.
  BuildMainMenu(
      menu_, env_.drives, [this](const std::string& message) { MenuError(message); },
      [this](int32_t code) { MenuHelp(code); });
  // A drive pull-down longer than the room above the help line scrolls.
  menu_.SetLowestRow(screen.Rows() - 1);
  helpLine_ = OpenHelpLine(screen, env_.kit.colors());
  menu_.SetItemChange([this](const std::string& help) { ShowHelpLine(*helpLine_, help); });
  menu_.commandMap().EnableMouse(screen.MousePresent());
  helpLine_->Draw();
  menu_.Draw();
}

void MainMenu::Run() {
  tk::Screen& screen = env_.kit.screen();
  for (;;) {
    if (lastCode_ != 0) menu_.SetInitialItem(lastCode_);
    screen.HideCursor();
    lastCode_ = menu_.Run();
    // A menu left without any item has nothing to offer: code 0 ends it.
    if (lastCode_ == 0) break;
    if (!Dispatch(lastCode_, menu_.lastCommand() == tk::cmd::kSelect)) break;
  }
  screen.HideMouse();
  menu_.Erase();
  helpLine_->Erase();
}

void MainMenu::ShowInfo() {
  InfoEnvironment info{env_.kit, env_.programDir, env_.showHelp};
  if (env_.kit.screen().Rows() == kGraphicInfoRows) {
    // The bar would show pieces of the logo; the loop draws it again.
    menu_.Erase();
    ShowGraphicInfo(info);
  } else {
    ShowProgramInfo(info);
  }
}

void MainMenu::DeleteRun(int32_t code) {
  const bool all = code == menu_code::kDeleteAllDrives;
  const int position = code - menu_code::kDeleteDriveBase;
  if (env_.cleanupRun.PreRunCheck(all ? run::kAllDrivesCheck : position))
    env_.cleanupRun.RunCleanup(all ? run::kAllDrivesRun : position, run::RunMode::kDelete);
}

void MainMenu::SearchRun(int32_t code) {
  if (env_.cleanupRun.NoRulesDefined()) {
    env_.cleanupRun.ShowNoRulesError();
    return;
  }
  const bool all = code == menu_code::kSearchAllDrives;
  env_.cleanupRun.RunCleanup(all ? run::kAllDrivesRun : code - menu_code::kSearchDriveBase,
                             run::RunMode::kSearch);
}

bool MainMenu::Dispatch(int32_t code, bool selected) {
  using namespace menu_code;
  if (IsDeleteItem(code)) {
    DeleteRun(code);
    return true;
  }
  if (IsSearchItem(code)) {
    SearchRun(code);
    return true;
  }
  switch (code) {
    case kStatusReport:
      if (!selected) return false;
      run::ShowStatusReport(env_.kit, env_.statistics, false);
      return true;
    case kConfiguration:
      config::RunSetupDialog(env_.kit, env_.configuration, env_.showHelp);
      return true;
    case kLoadSetup: {
      config::SetupFileBoxes boxes(env_.kit);
      config::LoadSetupFile(env_.dos, env_.programDir, env_.configuration, &boxes);
      return true;
    }
    case kSaveSetup: {
      config::SetupFileBoxes boxes(env_.kit);
      config::SaveSetupFile(env_.dos, env_.programDir, env_.configuration, &boxes);
      return true;
    }
    case kHelp:
      if (!selected) return false;
      ShowHelp(kHelpIndexTopic);
      return true;
    case kDeleteBar:
    case kSearchBar:
    case kSetupBar:
    case kInfoBar:
    case kQuit:
      return false;
    case kProgramInfo:
      ShowInfo();
      return true;
    case kDateTime:
      ShowDateTime(env_.kit);
      return true;
    default:
      return true;
  }
}

}  // namespace vk::shell
