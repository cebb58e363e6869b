/*
 * Runs a LineEditor as a modal prompt: each pass draws the field, reads one command and turns it
 * into typing, a cursor placement or an edit, until a select or cancel ends the loop. The caller's
 * string is written only on select. The windowed variant sets up a window and a LinePrompt, then
 * goes through the overload that brings its own key table.
 */
#include "toolkit/edit_line.h"

#include "toolkit/command_map.h"
#include "toolkit/line_editor.h"
#include "toolkit/screen.h"
#include "toolkit/window.h"

namespace vk::tk {

bool EditLine(Screen& screen, CommandMap& map, const LinePrompt& line, std::string& answer) {
  LineEditor editor(line.width, line.maxLength, line.picture);
  editor.SetText(answer);
  // SetText clears the preselection, so the flag has to come after it; an empty answer stays
  // unselected.
  editor.SetPreselected(true);
  screen.WriteAt(line.prompt, line.row, line.col, line.promptAttr);
  const int fieldCol = line.col + static_cast<int>(line.prompt.size());
  bool accepted = false;
  for (;;) {
    editor.Draw(screen, line.row, fieldCol, line.fieldAttr, line.preselectedAttr);
    screen.GotoXY(editor.CursorColumn(fieldCol), line.row);
    screen.NormalCursor();
    Command command = map.Read(screen);
    if (command == cmd::kSelect) {
      answer = editor.text();
      accepted = true;
      break;
    }
    if (command == cmd::kCancel) break;
    if (command == cmd::kKey) {
      editor.Type(pc::CharOf(map.lastKey()));
    } else if (map.LastWasClick()) {
      // With the prompt at column 10 and six characters long, the field starts at 16, so a click
      // at 18 gives offset 2.
      if (map.clickRow() == line.row && map.clickCol() >= fieldCol &&
          map.clickCol() < fieldCol + line.width)
        editor.PlaceCursor(map.clickCol() - fieldCol);
    } else {
      editor.Apply(command);
    }
  }
  screen.HideCursor();
  return accepted;
}

bool EditLine(Screen& screen, const LinePrompt& line, std::string& answer) {
  CommandMap map(LineEditorKeyTable());
  return EditLine(screen, map, line, answer);
}

bool EditLineInWindow(Screen& screen, const ColorSet& colors, Rect frame, std::string_view title,
                      std::string_view prompt, int width, int maxLength, std::string& answer,
                      int stageDelayMs) {
  Window window(screen, frame.Grown(-1), colors);
  window.SetFrameChars(kDoubleFrame);
  window.SetHeader(std::string(title));
  window.SetShadow(true);
  window.SetStageDelay(stageDelayMs);
  window.Draw();
  // No field is run without its window; the answer stays as it was.
  if (!window.drawn()) return false;
  LinePrompt line;
  line.row = (frame.top + frame.bottom) / 2;
  line.col = frame.left + 3;
  line.prompt = std::string(prompt);
  line.width = width;
  line.maxLength = maxLength;
  line.promptAttr = window.Attr(ColorSet::kWindowText);
  line.fieldAttr = window.Attr(ColorSet::kSelectedEntryField);
  line.preselectedAttr = window.Attr(ColorSet::kMarkedBlock);
  bool accepted = EditLine(screen, line, answer);
  window.Erase();
  return accepted;
}

}  // namespace vk::tk
