// The program's own screen font: loading a font of VESKARO.DRV into the character generator
// (which on VGA turns the 25-row screen into 28 rows with the 14-line font), and the mouse
// pointer's wait glyph 0x9D that busy stretches show while such a font is active.
#pragma once

#include <cstdint>
#include <string_view>

#include "toolkit/screen.h"

namespace vk::screen {

class ScreenFont {
 public:
  static constexpr uint8_t kStartPointerChar = 0x04;
  static constexpr uint8_t kWaitGlyph = 0x9D;
  // activeFont before any font was loaded: the adapter found at start-up.
  static constexpr uint8_t kNoFontAdapter = 0;
  static constexpr uint8_t kEgaAdapter = 1;
  static constexpr uint8_t kVgaAdapter = 2;

  // The start-up initialisation: records the adapter the toolkit detected and the pointer
  // character as it is now.
  explicit ScreenFont(tk::Screen& screen);
  ScreenFont(const ScreenFont&) = delete;
  ScreenFont& operator=(const ScreenFont&) = delete;

  // 0 (no font loading), 1 (EGA) or 2 (VGA) until a font was loaded, then that font's number.
  uint8_t activeFont() const { return activeFont_; }
  uint8_t pointerChar() const { return pointerChar_; }
  uint8_t savedPointerChar() const { return savedPointerChar_; }
  bool pointerGlyphEnabled() const { return pointerGlyphEnabled_; }

  // The colour sets' start-up initialisation allows the wait glyph; nothing disallows it again.
  void EnablePointerGlyph() { pointerGlyphEnabled_ = true; }

  // Loads font fontNo (3..9) of the font file at the DOS path (empty: the program's own path);
  // the extension becomes .DRV. Without the file, on an adapter that cannot load fonts, or when
  // the file is no font file, nothing changes. After a load the screen's rows are detected
  // again, the mouse is confined to the new screen and blinking is off.
  void LoadScreenFont(int fontNo, std::string_view path);

  // The pointer shows the wait glyph, provided it is enabled and a font 5..9 is active.
  void UseFontPointerGlyph();
  // The pointer shows the character it had at start-up again (same conditions).
  void RestorePointerGlyph();

 private:
  void SetPointerGlyph(uint8_t ch);

  tk::Screen& screen_;
  uint8_t activeFont_ = kNoFontAdapter;
  uint8_t pointerChar_ = kStartPointerChar;
  uint8_t savedPointerChar_ = kStartPointerChar;
  bool pointerGlyphEnabled_ = false;
};

}  // namespace vk::screen
