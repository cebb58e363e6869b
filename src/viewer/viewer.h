// The file viewer: a modal window on one file, shown read-only as text or as a hexadecimal
// dump, scrolled, searched (search_dialog.h) and printed (printing.h), with a small help box on
// its keys. It is built on the file browser (browser.h).
//
// One Viewer serves the whole program: it keeps what outlives a viewer call — the search
// dialog's check boxes and the browser's key table with the viewer's changes — and reaches the
// window kit and the bottom line the start-up made.
#pragma once

#include <string_view>

#include "screen/window_kit.h"
#include "toolkit/color_set.h"
#include "toolkit/key_table.h"
#include "util/bottom_line.h"
#include "viewer/search_dialog.h"

namespace vk::viewer {

// Commands the viewer adds to the browser's.
constexpr tk::Command kViewerHelp = 201;
constexpr tk::Command kViewerToggleHex = 219;
constexpr tk::Command kViewerPrintFile = 220;

// The memory the browser's file pages may take.
constexpr int64_t kViewerBudgetBytes = 10000;
// The mouse regions of the viewer's frame beside the toolkit's drag (7) and resize (8) regions.
constexpr int kViewerCloseBox = 10;

// The default colour set with the marked block's monochrome value F0 hex.
tk::ColorSet ViewerColors();

class Viewer {
 public:
  Viewer(screen::WindowKit& kit, util::BottomLine& bottomLine);
  Viewer(const Viewer&) = delete;
  Viewer& operator=(const Viewer&) = delete;

  // Shows the file in a window with the outer corners (x1, y1) and (x2, y2) until the user
  // closes it. `fileName` is the file's whole DOS path; only where it is shown is it cut to fit.
  // Failures are reported to the user inside.
  void ViewFile(std::string_view fileName, int x1, int y1, int x2, int y2);

  // The help box on the viewer's keys, with its own key help on the bottom line meanwhile.
  void ShowViewerHelp();

  SearchDialogOptions& searchOptions() { return searchOptions_; }
  tk::KeyTable& browserKeys() { return browserKeys_; }

 private:
  void ChangeKeys();

  screen::WindowKit& kit_;
  util::BottomLine& bottomLine_;
  SearchDialogOptions searchOptions_;
  tk::KeyTable browserKeys_;
};

}  // namespace vk::viewer
