/*
 * Builds dialogs and plain windows with one common look and fits them with close box and pointer
 * style. CreateDialogWindow hands back even a failed dialog, so its status must be tested before
 * use, while OpenDialogWindow, which goes through it, and OpenPlainWindow return null instead. The
 * plain window is also drawn here; a dialog is left for the caller to complete.
 */
#include "screen/window_helpers.h"

#include "codepage/cp437.h"
#include "util/text.h"

namespace vk::screen {

std::unique_ptr<tk::Dialog> CreateDialogWindow(WindowKit& kit, int left, int top, int right,
                                               int bottom, std::string_view title,
                                               const tk::ColorSet& colors,
                                               const tk::DialogColorSet& dialogColors,
                                               int closeBoxCode) {
  tk::Screen& screen = kit.screen();
  auto dialog = std::make_unique<tk::Dialog>(screen, tk::Rect{left, top, right, bottom}, colors,
                                             dialogColors);
  if (dialog->status() != 0) return dialog;
  tk::Window& window = dialog->window();
  window.SetStageDelay(kit.stageDelayMs());
  if (!title.empty()) window.SetHeader(std::string(title));
  window.SetShadow(true);
  // The close box comes first so that its cells belong to it and not to the drag line.
  if (closeBoxCode != 0) AddCloseBox(window, closeBoxCode);
  window.AddHotSpot(tk::kDragRegion, tk::Anchor{tk::Anchor::kTopLeft, 0, 0},
                    tk::Anchor{tk::Anchor::kTopRight, 0, 0});
  // The limits use the screen size of this moment: rows gained by a later font load do not count
  // for this dialog. Row 1 stays out of its reach.
  window.SetMoveLimits(tk::Rect{1, 2, screen.Columns(), screen.Rows()});
  return dialog;
}

std::unique_ptr<tk::Dialog> OpenDialogWindow(WindowKit& kit, int left, int top, int right,
                                             int bottom, std::string_view title,
                                             const tk::ColorSet& colors,
                                             const tk::DialogColorSet& dialogColors) {
  auto dialog = CreateDialogWindow(kit, left, top, right, bottom, title, colors, dialogColors,
                                   kRegionDialogClose);
  // The failed dialog is destroyed on this return, so the caller cannot ask it for its status.
  if (dialog->status() != 0) return nullptr;
  return dialog;
}

std::unique_ptr<tk::Window> OpenPlainWindow(WindowKit& kit, int left, int top, int right,
                                            int bottom, std::string_view title,
                                            const tk::ColorSet& colors) {
  tk::Screen& screen = kit.screen();
  // The corners passed in are those of the frame: (10, 5) to (50, 15) gives the interior (11, 6)
  // to (49, 14).
  auto window = std::make_unique<tk::Window>(
      screen, tk::Rect{left + 1, top + 1, right - 1, bottom - 1}, colors);
  if (window->status() == tk::kWindowOk) {
    window->SetStageDelay(kit.stageDelayMs());
    window->SetHeader(util::Cut(title, kPlainTitleMax));
    window->SetFrameChars(tk::kDoubleFrame);
    window->SetShadow(true);
    screen.HideMouse();
    window->Draw();
    screen.ShowMouse();
    // A window that was created but could not be drawn falls through to the same bell and message
    // as one that failed at once.
    if (window->drawn()) return window;
  }
  screen.Bell();
  screen.WriteStdout("Fehler beim Öffnen von RawWindow!\r\n"_cp);
  return nullptr;
}

void AddCloseBox(tk::Window& window, int code) {
  constexpr int kOffset = 2;
  // The brackets stand at offsets 2 and 4, the square at 2 + 1 = 3 in the blank between them, and
  // the hot spot's three columns cover 2 to 4.
  window.AddDecoration("[ ]", tk::Anchor{tk::Anchor::kTopLeft, 0, kOffset}, tk::ColorSet::kFrame);
  window.AddDecoration("\xFE", tk::Anchor{tk::Anchor::kTopLeft, 0, kOffset + 1},
                       tk::ColorSet::kTitle);
  window.AddHotSpot(code, 0, kOffset, 1, 3);
}

void SetMouseColors(tk::Screen& screen, tk::CommandMap& map, const tk::ColorSet& colors) {
  if (!screen.MousePresent()) return;
  tk::PointerStyle pointer;
  pointer.set = true;
  pointer.normal = 0x04;
  pointer.moving = 0x12;
  pointer.resizing = 0xF1;
  pointer.attr = colors.Attr(tk::ColorSet::kMousePointer, screen);
  map.SetPointer(pointer);
}

}  // namespace vk::screen
