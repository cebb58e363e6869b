// The line editor on its own: a prompt and one field at a place on the screen, or in a small
// window of its own. Enter accepts the text, Esc (or the right mouse button) cancels; the
// line editor's standard keys edit, and a click into the field places the cursor.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "toolkit/color_set.h"
#include "toolkit/rect.h"

namespace vk::tk {

class CommandMap;
class Screen;

struct LinePrompt {
  int row = 1;
  int col = 1;  // where the prompt starts; the field follows it directly
  std::string prompt;
  int width = 1;
  int maxLength = 1;
  char picture = 'X';
  uint8_t promptAttr = 0x70;
  uint8_t fieldAttr = 0x1F;
  uint8_t preselectedAttr = 0x1E;  // the answer shows preselected until the first key
};

// Edits `answer` with the given map (a line-editor key table); true with the answer replaced
// when Enter ended it, false with the answer as it was otherwise.
bool EditLine(Screen& screen, CommandMap& map, const LinePrompt& line, std::string& answer);

// The same with the line editor's standard keys.
bool EditLine(Screen& screen, const LinePrompt& line, std::string& answer);

// Opens a double-framed window with the given frame corners and title, puts the prompt on its
// middle row three columns right of the frame, edits, and removes the window again. The prompt
// is drawn in the window text colour, the field in the selected entry-field colour.
bool EditLineInWindow(Screen& screen, const ColorSet& colors, Rect frame, std::string_view title,
                      std::string_view prompt, int width, int maxLength, std::string& answer,
                      int stageDelayMs = 0);

}  // namespace vk::tk
