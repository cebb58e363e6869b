// The search dialog " Textsuche ": a field for the search string and two check boxes, which the
// viewer shows in place of the browser's two line prompts, and the option letters it makes of
// them: G (the whole file), then U (ignore case) and B (backward) as the boxes say.
#pragma once

#include <string>

#include "screen/window_kit.h"
#include "toolkit/dialog.h"

namespace vk::viewer {

// The dialog's flags; they live for the whole program, so the check boxes carry over from one
// search to the next, also in a later viewer call.
struct SearchDialogOptions {
  bool wholeFile = true;  // set again each time the dialog is built; not shown
  bool ignoreCase = true;
  bool backward = false;
};

// Commands of the dialog.
constexpr tk::Command kSearchOk = 201;
constexpr tk::Command kSearchCancel = 202;
constexpr tk::Command kSearchHelpKey = 203;  // F1

// "G", then "U" with ignoreCase, then "B" with backward.
std::string SearchOptionLetters(const SearchDialogOptions& options);

// Adds the field and check boxes (bound to `searchString` and the options) and the two buttons.
void BuildSearchDialog(tk::Dialog& dialog, SearchDialogOptions& options, std::string& searchString);

// Shows the dialog on the search string. Ok with a search string writes the option letters;
// Esc, "&Abbruch", the close box and an internal error empty the search string, so that no
// search follows. When the dialog cannot be opened, the search string stays as it was.
void RunSearchDialog(screen::WindowKit& kit, SearchDialogOptions& options,
                     std::string& searchString, std::string& optionLetters);

}  // namespace vk::viewer
