#include "help/show_help.h"

#include "codepage/cp437.h"
#include "dialogs/error_box.h"
#include "help/help_export.h"
#include "help/help_keys.h"
#include "screen/colors.h"
#include "screen/window_helpers.h"
#include "util/dos_files.h"
#include "util/shorten_path.h"

namespace vk::help {

namespace {

constexpr int kLeft = 5;
constexpr int kRight = 76;
constexpr int kTop = 5;
constexpr int kBottomMargin = 4;

void WaitForRelease(tk::Screen& screen) {
  while (screen.MouseButtonDown()) screen.Delay(tk::Window::kTrackPollMs);
  screen.FlushMouseEvents();
}

bool Clicked(HelpWindow& window, tk::Command command, int region) {
  return command == help_cmd::kClick && window.ClickedRegion() == region;
}

void ReportFailure(screen::WindowKit& kit, std::string_view helpFilePath) {
  dos::Dos& dos = kit.screen().pc().dos();
  if (util::FileExists(dos, helpFilePath)) {
    dialogs::ErrorBox(kit, "Zu wenig Speicher, um Hilfesystem darzustellen!", " ",
                      "Bitte entfernen Sie unnötig installierte Programme!"_cp, "",
                      screen::kSchemeError);
    return;
  }
  const std::string current = dos.CurrentDirectory(dos.CurrentDrive());
  dos.ClearError();
  dialogs::ErrorBox(kit,
                    "Hilfedatei «"_cp + std::string(helpFilePath) + "» konnte auf aktuellem"_cp,
                    "Verzeichnis «"_cp + util::ShortenPath(util::ShortenPath(current, 30), 25) +
                        "» nicht gefunden werden!"_cp,
                    "", "", screen::kSchemeError);
}

// Input in the window, with the mouse pointer shown meanwhile.
tk::Command Process(tk::Screen& screen, HelpWindow& window) {
  screen.ShowMouse();
  const tk::Command command = window.Process();
  screen.HideMouse();
  return command;
}

}  // namespace

std::unique_ptr<HelpWindow> SetUpHelpWindow(screen::WindowKit& kit, std::string_view helpFilePath,
                                            const tk::ColorSet& colors, std::string& exportTarget) {
  tk::Screen& screen = kit.screen();
  auto window = std::make_unique<HelpWindow>(
      kit, helpFilePath, tk::Rect{kLeft, kTop, kRight, screen.Rows() - kBottomMargin}, colors,
      [&kit, &exportTarget](std::string_view block, HelpWindow& w) {
        return ExportHelpBlock(kit, exportTarget, block, w);
      });
  if (window->status() != 0) return nullptr;
  screen::SetMouseColors(screen, window->commandMap(), colors);
  return window;
}

void ShowHelp(screen::WindowKit& kit, std::string_view helpFilePath, std::string& exportTarget,
              int topic) {
  tk::Screen& screen = kit.screen();
  tk::ColorSet colors;
  screen::CopyDefaultColors(colors);
  screen::ApplyColorScheme(colors, screen::kSchemeHelp);
  std::unique_ptr<HelpWindow> window = SetUpHelpWindow(kit, helpFilePath, colors, exportTarget);
  if (window == nullptr) {
    ReportFailure(kit, helpFilePath);
    return;
  }

  int requested = topic;
  for (bool open = true; open;) {
    // The outer step: the requested topic.
    window->ShowTopic(requested);
    const tk::Command command = Process(screen, *window);
    if (Clicked(*window, command, help_region::kCloseBox)) {
      WaitForRelease(screen);
      break;
    }
    if (Clicked(*window, command, help_region::kIndexButton)) {
      requested = kIndexTopic;
      continue;
    }
    if (command == help_cmd::kClose || command == help_cmd::kError) break;
    if (command != help_cmd::kFollow) continue;

    // The inner step: a topic the user chose.
    window->ShowTopic(window->chosenTopic());
    for (;;) {
      const tk::Command inner = Process(screen, *window);
      if (Clicked(*window, inner, help_region::kIndexButton)) {
        WaitForRelease(screen);
        requested = kIndexTopic;
        break;
      }
      // The index's close box closes the window here too.
      if (Clicked(*window, inner, help_region::kCloseBox)) {
        WaitForRelease(screen);
        open = false;
        break;
      }
      if (inner == help_cmd::kError) {
        dialogs::ErrorBox(kit, "Fehler beim Aufruf des Hilfe-Prozesses", "  ",
                          "Prozess wird beendet!", "", screen::kSchemeError);
        open = false;
        break;
      }
      if (inner == help_cmd::kClose) {
        // On a topic back to the requested one; on the index the window closes.
        if (!window->showingTopic()) open = false;
        break;
      }
    }
  }
  window.reset();
  if (screen.MousePresent()) screen.ShowMouse();
}

}  // namespace vk::help
