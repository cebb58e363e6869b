/*
 * Shows a character as the mouse pointer, its attribute chosen by screen type.
 */
#include "screen/pointer_glyph.h"

namespace vk::screen {

void InstallTextPointer(tk::Screen& screen, uint8_t ch) {
  if (!screen.MousePresent()) return;
  screen.SetMousePointer(ch, screen.ColorOrMono(kPointerAttrColor, kPointerAttrMono));
}

}  // namespace vk::screen
