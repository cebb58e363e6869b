// The uniform way the program opens its windows: a plain framed window (double-line frame,
// title, shadow, opening effect), the close box on a frame, and the mouse pointer of a command
// map.
#pragma once

#include <memory>
#include <string_view>

#include "screen/window_kit.h"
#include "toolkit/color_set.h"
#include "toolkit/command_map.h"
#include "toolkit/dialog.h"
#include "toolkit/window.h"

namespace vk::screen {

// The longest title a plain window shows.
constexpr std::size_t kPlainTitleMax = 80;

// The close box of dialogs; the drag line is tk::kDragRegion.
constexpr int kRegionDialogClose = 10;

// Creates a dialog whose interior spans (left, top)–(right, bottom), with copies of the colour
// sets: opening effect with the kit's stage delay, the title in the top frame line (when not
// empty), shadow, close box (region 10), the top frame line as drag region (7), moving limited to
// columns 1..80 and rows 2..screen rows. Empty when the dialog cannot be created; the caller
// adds the controls, sets up the command map and runs it.
std::unique_ptr<tk::Dialog> OpenDialogWindow(WindowKit& kit, int left, int top, int right,
                                             int bottom, std::string_view title,
                                             const tk::ColorSet& colors,
                                             const tk::DialogColorSet& dialogColors);

// What OpenDialogWindow does, with the close box on the region `closeBoxCode` (0: none), for
// boxes that put their own regions on the frame. The dialog may have failed (status() != 0).
std::unique_ptr<tk::Dialog> CreateDialogWindow(WindowKit& kit, int left, int top, int right,
                                               int bottom, std::string_view title,
                                               const tk::ColorSet& colors,
                                               const tk::DialogColorSet& dialogColors,
                                               int closeBoxCode);

// Opens and draws a window whose frame corners are (left, top) and (right, bottom): the interior
// lies one column and one row inside them. The title (cut to 80 characters) stands in the top
// frame line. When the window cannot be opened the toolkit's bell sounds, "Fehler beim Öffnen
// von RawWindow!" goes to standard output and the result is empty; the caller goes on.
std::unique_ptr<tk::Window> OpenPlainWindow(WindowKit& kit, int left, int top, int right,
                                            int bottom, std::string_view title,
                                            const tk::ColorSet& colors);

// "[ ]" in the frame colour with "■" in the title colour between the brackets, on the top frame
// line two columns right of the top-left corner, and a 3-column mouse region of `code` over it.
void AddCloseBox(tk::Window& window, int code);

// Makes the map show the mouse pointer as ♦, ↕ while a window is moved and ± while it is
// resized, in the attribute of the mouse-pointer pair. Nothing changes without a mouse.
void SetMouseColors(tk::Screen& screen, tk::CommandMap& map, const tk::ColorSet& colors);

}  // namespace vk::screen
