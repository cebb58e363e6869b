// The routines the viewer installs on its browser: the error routine, which shows every browser
// message in an error box, and the line-input routine, which answers the search prompts with the
// search dialog and asks for a line number in a small window of its own.
#pragma once

#include <string>
#include <string_view>

#include "screen/window_kit.h"
#include "viewer/search_dialog.h"

namespace vk::viewer {

// The message on the first line of an error box in scheme 3.
void ViewerErrorHook(screen::WindowKit& kit, std::string_view message);

// Whether the answer is to be used. The search-string prompt runs the search dialog on the
// answer (which writes `optionLetters`); the option prompt takes the letters as they are; any
// other prompt (the line number) is asked in a window. File names are never asked for.
bool ViewerPromptHook(screen::WindowKit& kit, SearchDialogOptions& options,
                      std::string& optionLetters, int code, std::string_view prompt,
                      int fieldLength, std::string& answer);

// The line prompt in its window: frame corners x, 10, x + w, 14 with w = field length + prompt
// length + 6 and x = 40 − w div 2, the prompt on row 12 from column x + 3 and the field behind
// it, filled with the answer. True when Enter ended it.
bool AskInWindow(screen::WindowKit& kit, std::string_view prompt, int fieldLength,
                 std::string& answer);

}  // namespace vk::viewer
