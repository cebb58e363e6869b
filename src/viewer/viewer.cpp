#include "viewer/viewer.h"

#include <string>

#include "codepage/cp437.h"
#include "dialogs/error_box.h"
#include "dialogs/message_box.h"
#include "screen/colors.h"
#include "screen/window_helpers.h"
#include "util/shorten_path.h"
#include "util/text.h"
#include "viewer/browser.h"
#include "viewer/browser_keys.h"
#include "viewer/printing.h"
#include "viewer/viewer_hooks.h"

namespace vk::viewer {

namespace {

constexpr std::size_t kShownNameMax = 79;
constexpr int kFailedNameMax = 30;
constexpr int kHorizontalBarFrom = 17;
constexpr uint8_t kResizeHandle = 0xF2;      // ≥
constexpr uint8_t kVerticalSlider = 0x12;    // ↕
constexpr uint8_t kHorizontalSlider = 0x1D;  // ↔
constexpr uint8_t kTrack = 0xB1;             // ▒

const char* const kTitleText = " <F1> Hilfe    Datei: ";
// The cells the close box takes at each end of the top frame line, so that the title keeps off
// it: the corner's neighbour, "[■]" and a blank.
constexpr int kTitleMargin = 4;

void WaitForRelease(tk::Screen& screen) {
  while (screen.MouseButtonDown()) screen.Delay(tk::Window::kTrackPollMs);
  screen.FlushMouseEvents();
}

// The title for the room of the top frame line: the name shortened where the whole title
// would not keep clear of the close box.
std::string Title(std::string_view name, int room) {
  const std::string head(kTitleText);
  const int nameRoom = room - 2 * kTitleMargin - static_cast<int>(head.size()) - 1;
  const std::string shown = static_cast<int>(name.size()) <= nameRoom
                                ? std::string(name)
                                : util::ShortenPath(name, std::max(nameRoom, 0));
  return head + shown + " ";
}

}  // namespace

tk::ColorSet ViewerColors() {
  tk::ColorSet colors;
  screen::CopyDefaultColors(colors);
  colors[tk::ColorSet::kMarkedBlock].mono = 0xF0;
  return colors;
}

Viewer::Viewer(screen::WindowKit& kit, util::BottomLine& bottomLine)
    : kit_(kit), bottomLine_(bottomLine), browserKeys_(BrowserKeyTable()) {}

void Viewer::ChangeKeys() {
  using namespace pc::key;
  tk::KeyTable& keys = browserKeys_;
  keys.Set(tk::mouse_key::kRightClick, browse_cmd::kClose);
  keys.Set(kEnter, browse_cmd::kClose);
  keys.Set(kCtrlP, kViewerPrintFile);
  keys.Set(kAltH, kViewerToggleHex);
  keys.Set(pc::KeyOfChar('S'), browse_cmd::kSearch);
  keys.Set(pc::KeyOfChar('s'), browse_cmd::kSearch);
  keys.Set(pc::KeyOfChar('W'), browse_cmd::kSearchAgain);
  keys.Set(pc::KeyOfChar('w'), browse_cmd::kSearchAgain);
  keys.Set(kF1, kViewerHelp);
}

void Viewer::ViewFile(std::string_view fileName, int x1, int y1, int x2, int y2) {
  const std::string name(fileName);
  const std::string shownName = util::Cut(name, kShownNameMax);
  const tk::ColorSet colors = ViewerColors();
  if (name.empty()) return;
  tk::Screen& screen = kit_.screen();

  std::unique_ptr<Browser> browser = Browser::Create(kit_, tk::Rect{x1 + 1, y1 + 1, x2 - 1, y2 - 1},
                                                     colors, kViewerBudgetBytes, browserKeys_);
  if (browser == nullptr) {
    dialogs::ErrorBox(kit_, " FEHLER ", " ", "Zu wenig Speicher, um Browser auszuführen!"_cp, "",
                      screen::kSchemeError);
    return;
  }
  browser->SetPagingArrows(false);
  browser->SetTabExpansion(true);
  browser->SetSevenBit(false);

  tk::Window& window = browser->window();
  screen::AddCloseBox(window, kViewerCloseBox);
  const tk::Anchor corner{tk::Anchor::kBottomRight, 0, 0};
  window.AddDecoration(std::string(1, static_cast<char>(kResizeHandle)), corner,
                       tk::ColorSet::kTitle);
  window.AddHotSpot(tk::kResizeRegion, corner, corner);
  window.AddHotSpot(tk::kDragRegion, tk::Anchor{tk::Anchor::kTopLeft, 0, 1},
                    tk::Anchor{tk::Anchor::kTopRight, 0, -1});
  window.SetMoveLimits(tk::Rect{1, 2, screen.Columns(), screen.Rows()});
  browser->SetTitle([name](int room) { return Title(name, room); });

  const screen::ScrollArrows& arrows = kit_.scrollArrows();
  browser->SetScrollBars(tk::ScrollBarChars{arrows.up, arrows.down, kTrack, kVerticalSlider},
                         tk::ScrollBarChars{arrows.left, arrows.right, kTrack, kHorizontalSlider},
                         kHorizontalBarFrom);

  Browser& shown = *browser;
  browser->SetHooks(BrowserHooks{
      [this](std::string_view message) { ViewerErrorHook(kit_, message); },
      [this, &shown](int code, std::string_view prompt, int fieldLength, std::string& answer) {
        return ViewerPromptHook(kit_, searchOptions_, shown.optionLetters(), code, prompt,
                                fieldLength, answer);
      }});
  ChangeKeys();
  screen::SetMouseColors(screen, browser->commandMap(), colors);

  const std::string path = codepage::UpperCp437(name);
  if (!browser->Load(path)) {
    dialogs::ErrorBox(kit_, "Fehler beim Öffnen von"_cp, util::ShortenPath(name, kFailedNameMax),
                      "", "", screen::kSchemeError);
    return;
  }

  for (bool open = true; open;) {
    if (screen.MousePresent()) screen.ShowMouse();
    const tk::Command command = browser->Run();
    switch (command) {
      case tk::cmd::kClick:
        if (browser->clickedRegion() == kViewerCloseBox) {
          WaitForRelease(screen);
          open = false;
        }
        break;
      case browse_cmd::kClose:
      case tk::cmd::kError:
        open = false;
        break;
      case kViewerHelp:
        ShowViewerHelp();
        break;
      case kViewerToggleHex:
        browser->ToggleHex();
        break;
      case kViewerPrintFile:
        PrintWholeFile(kit_, path, shownName,
                       [this](std::string_view message) { ViewerErrorHook(kit_, message); });
        break;
      default:
        break;
    }
  }
  screen.HideMouse();
  browser->Close();
}

void Viewer::ShowViewerHelp() {
  tk::Screen& screen = kit_.screen();
  bottomLine_.ShowBottomLine(screen,
                             " \x01Return\x01/\x01"
                             "ESC\x01 Ok");
  dialogs::MessageBox box(kit_);
  box.Init(0, 0, 0, " VIEW - Hilfe ", 0);
  box.SetColorScheme(screen::kSchemeHelp);
  for (const char* line : {
           " Taste     │  Funktion",
           "───────────┼─────────────────────────────────",
           " Ctrl P    │ gesamten Text auf LPT 1 drucken",
           "           │ Drucker vorher anschalten!",
           " Ctrl KP   │ Block auf LPT1 drucken",
           "           │ (Markieren mit F7 / F8)",
           "           │ Drucker vorher anschalten!",
           " ESC       │ Dateibetrachter schließen",
           " Cursor    │ Text nach oben/unten/",
           "           │ links/rechts scrollen",
           " PgUp/PgDn │ Text seitenweise blättern",
           " Ctrl PgUp │ zum Anfang des Textes",
           " Ctrl PgDn │ zum Ende des Textes",
           " Alt H     │ Hex-Mode / normale Darstellung",
           " S         │ Text suchen",
           " W         │ weitersuchen",
       }) {
    box.AddLine(codepage::Cp437(line));
  }
  box.Run();
  box.Done();
  bottomLine_.RestoreBottomLine(screen);
}

}  // namespace vk::viewer
