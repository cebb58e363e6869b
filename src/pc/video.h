// The video adapter: a text-mode cell buffer (character + attribute) that the hosts render,
// the text modes, the cursor, the blink switch and the character generator.
//
// Coordinates here are the hardware's: rows and columns count from 0. The toolkit's screen
// layer (src/toolkit/screen.h) offers the program's 1-based view.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace vk::pc {

enum class Adapter : uint8_t { kMda, kCga, kEga, kVga };

const char* AdapterName(Adapter adapter);

struct Cell {
  uint8_t ch = ' ';
  uint8_t attr = 0x07;
  friend bool operator==(const Cell&, const Cell&) = default;
};

enum class CursorShape : uint8_t { kHidden, kNormal, kBlock };

class Video {
 public:
  static constexpr int kColumns = 80;
  static constexpr int kMaxRows = 50;
  static constexpr int kModeColor80 = 3;  // colour text, 80 columns
  static constexpr int kModeMono80 = 7;   // monochrome text, 80 columns
  static constexpr int kGlyphBytes = 32;  // bytes per character in the character generator

  explicit Video(Adapter adapter);

  Adapter adapter() const { return adapter_; }
  bool CanLoadFonts() const { return adapter_ == Adapter::kEga || adapter_ == Adapter::kVga; }

  // Text mode. A mode set clears the screen in attribute 7, brings back the BIOS font and 25
  // rows, homes the cursor with the normal shape and switches blinking on.
  int mode() const { return mode_; }
  void SetMode(int mode);
  bool IsMonochrome() const { return mode_ == kModeMono80; }

  int rows() const { return rows_; }
  int columns() const { return kColumns; }

  // Cells. Reads outside the screen give a blank in attribute 7; writes outside are ignored.
  Cell At(int row, int col) const;
  void Put(int row, int col, Cell cell);
  // `count` cells from (row, col) on, within the row; what lies outside is ignored.
  void PutSpan(int row, int col, const Cell* cells, int count);
  void PutChar(int row, int col, uint8_t ch, uint8_t attr) { Put(row, col, Cell{ch, attr}); }
  // Fills rows [top, bottom] and columns [left, right] with one cell.
  void Fill(int top, int left, int bottom, int right, Cell cell);
  // Scrolls the rectangle up by `lines` (0 = clear it), filling with blanks in `attr`.
  void ScrollUp(int top, int left, int bottom, int right, int lines, uint8_t attr);

  // Cursor.
  int cursorRow() const { return cursorRow_; }
  int cursorColumn() const { return cursorCol_; }
  void SetCursor(int row, int col);
  CursorShape cursorShape() const { return cursorShape_; }
  void SetCursorShape(CursorShape shape);

  // The blink switch: when blinking is off, attribute bit 7 selects a bright background.
  bool blink() const { return blink_; }
  void SetBlink(bool on);

  // Teletype output, as DOS writes its standard output to the screen: at the cursor, in the
  // current text attribute, inside the current text window, with CR, LF, BS and BEL handled and
  // the window scrolled when the cursor passes its bottom. `bells` counts BEL characters seen.
  uint8_t textAttr() const { return textAttr_; }
  void SetTextAttr(uint8_t attr) { textAttr_ = attr; }
  struct Window {
    int top = 0, left = 0, bottom = 24, right = 79;  // inclusive, 0-based
  };
  const Window& window() const { return window_; }
  void SetWindow(Window window);
  void Teletype(std::string_view text);
  int bells() const { return bells_; }

  // Character generator (EGA and VGA only). Loads `count` glyphs of `height` bytes starting at
  // character `first`; with recalcRows the row count becomes 400 ÷ height on VGA and 350 ÷ height
  // on EGA (at most 50). Returns false when the adapter cannot load fonts or height is 0.
  bool LoadUserFont(uint8_t block, uint8_t height, uint16_t count, uint16_t first, bool recalcRows,
                    const uint8_t* glyphs);
  bool userFontLoaded() const { return userFont_; }
  int charHeight() const { return charHeight_; }
  // The loaded glyph of a character (charHeight() bytes), only while a user font is loaded.
  const uint8_t* Glyph(uint8_t ch) const { return &glyphs_[static_cast<size_t>(ch) * kGlyphBytes]; }
  // Counts the changes of the character generator: every font load and every mode set (which
  // brings back the BIOS font). Hosts that show glyphs of their own compare it, so they look at
  // the glyphs only after a change.
  uint64_t fontGeneration() const { return fontGeneration_; }

  // Counts every visible change; hosts compare it to skip rendering when nothing changed.
  uint64_t generation() const { return generation_; }

 private:
  int BiosCharHeight() const;
  void Touch() { ++generation_; }

  Adapter adapter_;
  int mode_;
  int rows_ = 25;
  std::vector<Cell> cells_;
  int cursorRow_ = 0;
  int cursorCol_ = 0;
  CursorShape cursorShape_ = CursorShape::kNormal;
  bool blink_ = true;
  uint8_t textAttr_ = 0x07;
  Window window_;
  int bells_ = 0;
  bool userFont_ = false;
  int charHeight_ = 16;
  std::array<uint8_t, 256 * kGlyphBytes> glyphs_{};
  uint64_t fontGeneration_ = 0;
  uint64_t generation_ = 0;
};

}  // namespace vk::pc
