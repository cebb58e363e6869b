/*
 * Loads a font from the font file into the video adapter and switches the mouse pointer between a
 * wait glyph and its start-up character. Both halves share activeFont_, which begins as an adapter
 * code from 0 to 2 and becomes the font number after a successful load. Pointer calls made before
 * a font from 5 up is loaded therefore do nothing.
 */
#include "screen/font_loader.h"

#include <string>

#include "screen/font_reader.h"
#include "screen/pointer_glyph.h"
#include "util/dos_files.h"
#include "util/file_names.h"
#include "util/program_path.h"

namespace vk::screen {

namespace {

uint8_t AdapterFont(pc::Adapter adapter) {
  switch (adapter) {
    case pc::Adapter::kEga:
      return ScreenFont::kEgaAdapter;
    case pc::Adapter::kVga:
      return ScreenFont::kVgaAdapter;
    case pc::Adapter::kMda:
    case pc::Adapter::kCga:
      break;
  }
  return ScreenFont::kNoFontAdapter;
}

}  // namespace

ScreenFont::ScreenFont(tk::Screen& screen)
    : screen_(screen), activeFont_(AdapterFont(screen.video().adapter())) {
  savedPointerChar_ = pointerChar_;
}

void ScreenFont::LoadScreenFont(int fontNo, std::string_view path) {
  pc::Pc& pc = screen_.pc();
  std::string fontPath(path);
  if (fontPath.empty())
    fontPath = util::ProgramDirectory(pc.dos()) + "\\" + util::ProgramBaseName(pc.dos());
  util::ForceExtension(fontPath, "DRV");
  if (!util::FileExists(pc.dos(), fontPath) || activeFont_ == kNoFontAdapter) return;

  uint8_t height = 0;
  FontGlyphs glyphs;
  if (!ReadFontFile(pc, fontNo, fontPath, height, glyphs)) return;
  // A block holds 256 characters of at most 16 lines: a height byte of 0 (a cut file) or
  // above 16 (a damaged one) is never programmed.
  if (height == 0 || height > font_file::kMaxHeight) return;
  if (!screen_.video().LoadUserFont(0, height, font_file::kCharacters, 0, true, glyphs.data()))
    return;
  // The rows are detected first because the mouse is then confined to the screen found here.
  screen_.Redetect();
  screen_.ConfineMouseToScreen();
  screen_.SetBlink(false);
  // Set last, so that each earlier return leaves the previous number standing and the pointer
  // calls keep judging by it.
  activeFont_ = static_cast<uint8_t>(fontNo);
}

void ScreenFont::UseFontPointerGlyph() {
  SetPointerGlyph(kWaitGlyph);
}

void ScreenFont::RestorePointerGlyph() {
  SetPointerGlyph(savedPointerChar_);
}

void ScreenFont::SetPointerGlyph(uint8_t ch) {
  if (!pointerGlyphEnabled_ || activeFont_ < 5 || activeFont_ > font_file::kLastFont) return;
  pointerChar_ = ch;
  InstallTextPointer(screen_, pointerChar_);
}

}  // namespace vk::screen
