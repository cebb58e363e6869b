/*
 * Sets shared window defaults and empties the keyboard buffer.
 */
#include "screen/window_kit.h"

#include "screen/colors.h"

namespace vk::screen {

WindowKit::WindowKit(tk::Screen& screen, ScreenFont& font) : screen_(screen), font_(font) {
  font_.EnablePointerGlyph();
  arrows_ = kProgramArrows;
  CopyDefaultColors(colors_);
  CopyDefaultDialogColors(dialogColors_);
}

// With no key waiting, lastDiscardedKey_ keeps its earlier value.
void WindowKit::DiscardKeys() {
  while (screen_.KeyPressed()) lastDiscardedKey_ = screen_.ReadKey();
}

}  // namespace vk::screen
