// The toolkit's screen services, in the program's 1-based coordinates: writes at a row and
// column without moving the cursor, the attribute-toggling write, reading back, the text window
// and text attribute, cursor shapes, modes, the blink switch, keyboard, delay, speaker and the
// mouse driver. Writes go to the real screen or, while one is set, to an off-screen surface.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "pc/pc.h"

namespace vk::tk {

// Something cells can be written to: the screen itself, or a virtual screen.
class Surface {
 public:
  virtual ~Surface() = default;
  virtual int rows() const = 0;
  virtual int columns() const = 0;
  // 1-based; writes outside are ignored, reads outside give a blank in attribute 7.
  virtual void Put(int row, int col, pc::Cell cell) = 0;
  virtual pc::Cell At(int row, int col) const = 0;
};

class Screen {
 public:
  explicit Screen(pc::Pc& pc);
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  pc::Pc& pc() { return pc_; }
  pc::Video& video() { return pc_.video(); }

  // --- geometry and colour ---------------------------------------------------------------
  int Rows() const;
  int Columns() const;
  bool IsColor() const;
  // The colour value on colour screens, the monochrome value on monochrome screens.
  uint8_t ColorOrMono(uint8_t color, uint8_t mono) const { return IsColor() ? color : mono; }

  // --- writing ---------------------------------------------------------------------------
  // Writes into the current target (the screen or a surface); the cursor does not move.
  void WriteAt(std::string_view text, int row, int col, uint8_t attr);
  void WriteRepeated(uint8_t ch, int count, int row, int col, uint8_t attr);
  // Characters 1..3 switch to attrs[1..3]; the same toggle again switches back to attrs[0].
  // Toggle characters take no column.
  void WriteToggled(std::string_view text, int row, int col, const std::array<uint8_t, 4>& attrs);
  void PutCell(int row, int col, pc::Cell cell);
  // `count` cells from (row, col) on in one row.
  void PutCells(int row, int col, const pc::Cell* cells, int count);
  pc::Cell CellAt(int row, int col) const;
  std::string ReadChars(int row, int col, int count) const;

  // Directs writes to a surface (nullptr: the screen again).
  void SetTarget(Surface* surface) { target_ = surface; }
  Surface* target() const { return target_; }

  // --- text window, text attribute, cursor -----------------------------------------------
  void SetWindow(int left, int top, int right, int bottom);
  void ResetWindow() { SetWindow(1, 1, Columns(), Rows()); }
  void ClearWindow();  // in the text attribute
  uint8_t TextAttr() const { return pc_.video().textAttr(); }
  void SetTextAttr(uint8_t attr) { pc_.video().SetTextAttr(attr); }
  void GotoXY(int col, int row);  // absolute screen position, 1-based
  void HideCursor();
  void NormalCursor();
  // Writes text as DOS standard output does: at the cursor, in the text attribute.
  void WriteStdout(std::string_view text) { pc_.video().Teletype(text); }

  // --- modes and fonts -------------------------------------------------------------------
  int CurrentMode() const { return pc_.video().mode(); }
  void SetMode(int mode);
  // Reads rows and columns again after a font change and resets the window to the screen.
  void Redetect();
  void SetBlink(bool on) { pc_.video().SetBlink(on); }

  // --- keyboard, time, sound -------------------------------------------------------------
  bool KeyPressed() { return pc_.KeyAvailable(); }
  pc::KeyCode ReadKey() { return pc_.ReadKey(); }
  void FlushKeys();
  void Delay(int ms) { pc_.Delay(ms); }
  void Sound(int hz) { pc_.Sound(hz); }
  void NoSound() { pc_.NoSound(); }
  void Bell();  // the toolkit's bell: a short tone

  // --- mouse -----------------------------------------------------------------------------
  bool MousePresent() { return pc_.mouse().present(); }
  void ShowMouse();
  void HideMouse();
  void ConfineMouseToScreen();
  void SetMousePointer(uint8_t ch, uint8_t attr) { pc_.mouse().SetTextPointer(ch, attr); }
  bool MouseButtonDown();
  // 1-based position of the pointer.
  int MouseRow() { return pc_.mouse().row() + 1; }
  int MouseCol() { return pc_.mouse().col() + 1; }
  void FlushMouseEvents() { pc_.mouse().ClearEvents(); }

 private:
  pc::Pc& pc_;
  Surface* target_ = nullptr;
};

}  // namespace vk::tk
