#include "viewer/search_dialog.h"

#include "codepage/cp437.h"
#include "dialogs/error_box.h"
#include "screen/colors.h"
#include "screen/window_helpers.h"
#include "toolkit/screen.h"

namespace vk::viewer {

namespace {

constexpr int kLeft = 17;
constexpr int kTop = 9;
constexpr int kRight = 65;
constexpr int kBottom = 16;
constexpr int kFieldWidth = 30;
constexpr int kFieldMax = 30;

void WaitForRelease(tk::Screen& screen) {
  while (screen.MouseButtonDown()) screen.Delay(10);
  screen.FlushMouseEvents();
}

}  // namespace

std::string SearchOptionLetters(const SearchDialogOptions& options) {
  std::string letters = "G";
  if (options.ignoreCase) letters += 'U';
  if (options.backward) letters += 'B';
  return letters;
}

void BuildSearchDialog(tk::Dialog& dialog, SearchDialogOptions& options,
                       std::string& searchString) {
  dialog.AddTextField(2, 16, kFieldWidth, kFieldMax, tk::Bind(searchString),
                      tk::Prompt{"&Suche nach", 2, 5});
  options.wholeFile = true;
  dialog.AddCheckBoxes(4, 16, kFieldWidth,
                       {tk::CheckItem{"schreibweise ignorieren ", tk::Bind(options.ignoreCase)},
                        tk::CheckItem{"rückwärts suchen        "_cp, tk::Bind(options.backward)}},
                       tk::Prompt{"&Optionen   ", 4, 5});
  dialog.AddPushButton(7, 15, 8, "&Ok", kSearchOk, true);
  dialog.AddPushButton(7, 26, 9, "&Abbruch", kSearchCancel);
}

void RunSearchDialog(screen::WindowKit& kit, SearchDialogOptions& options,
                     std::string& searchString, std::string& optionLetters) {
  tk::Screen& screen = kit.screen();
  tk::ColorSet colors;
  tk::DialogColorSet dialogColors;
  screen::CopyDefaultColors(colors);
  screen::CopyDefaultDialogColors(dialogColors);
  screen::ApplyColorScheme(colors, screen::kSchemeGrey);
  screen::ApplyDialogColorScheme(dialogColors, screen::kSchemeGrey);
  auto dialog = screen::OpenDialogWindow(kit, kLeft, kTop, kRight, kBottom, " Textsuche ", colors,
                                         dialogColors);
  if (dialog == nullptr) {
    dialogs::ErrorBox(kit, "Suchen/Tauschen-Dialog kann nicht aufgerufen werden!", " ",
                      "Fehlerursache unbekannt.", "", screen::kSchemeError);
    return;
  }
  BuildSearchDialog(*dialog, options, searchString);
  constexpr int kField = 0;  // the search string's field, added first
  tk::CommandMap& map = dialog->commandMap();
  map.SetKey(pc::key::kF1, kSearchHelpKey);
  screen::SetMouseColors(screen, map, colors);
  screen.ShowMouse();

  for (bool done = false; !done;) {
    const tk::Command command = dialog->Run();
    switch (command) {
      case kSearchOk:
        if (searchString.empty()) {
          dialogs::ErrorBox(kit, "Feld «Suchen nach» darf nicht leer sein!"_cp,
                            "Bitte Suchwort eingeben!", "", "", screen::kSchemeError);
          dialog->Focus(kField);
          continue;
        }
        optionLetters = SearchOptionLetters(options);
        done = true;
        break;
      case tk::cmd::kCancel:
      case kSearchCancel:
        searchString.clear();
        done = true;
        break;
      case tk::cmd::kError:
        dialogs::ErrorBox(kit, "Interner Fehler beim Aufruf des Suchen/Tauschendialogs!",
                          "Ursache unbekannt", "Vorgang wird abgebrochen!", "",
                          screen::kSchemeError);
        searchString.clear();
        done = true;
        break;
      case tk::cmd::kClick:
        if (dialog->ClickedRegion() == screen::kRegionDialogClose) {
          WaitForRelease(screen);
          searchString.clear();
          done = true;
        }
        break;
      default:
        break;
    }
  }
  screen.HideMouse();
  dialog->Erase();
  screen.ShowMouse();
}

}  // namespace vk::viewer
