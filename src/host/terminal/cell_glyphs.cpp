#include "host/terminal/cell_glyphs.h"

#include <algorithm>

#include "codepage/cp437.h"
#include "host/terminal/standard_glyphs.h"

namespace vk::host {
namespace {

bool SameGlyph(const uint8_t* a, const uint8_t* b, int height) {
  return std::equal(a, a + height, b);
}

// Most letters and digits drawn differently: another typeface, not a picture font.
bool OtherTypeface(const pc::Video& video, int height) {
  int letters = 0;
  int changed = 0;
  for (int ch = 0; ch < 256; ++ch) {
    const bool alnum =
        (ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z');
    if (!alnum) continue;
    ++letters;
    const auto code = static_cast<uint8_t>(ch);
    if (!SameGlyph(video.Glyph(code), StandardGlyph(code, height), height)) ++changed;
  }
  return 2 * changed > letters;
}

}  // namespace

std::array<char32_t, 256> LookAlikes(const pc::Video& video, const GlyphFamilies& families) {
  std::array<char32_t, 256> lookAlikes{};
  const int height = video.charHeight();
  if (families.none() || !video.userFontLoaded() || StandardGlyph(0, height) == nullptr ||
      OtherTypeface(video, height))
    return lookAlikes;
  for (int ch = 0; ch < 256; ++ch) {
    const auto code = static_cast<uint8_t>(ch);
    if (!SameGlyph(video.Glyph(code), StandardGlyph(code, height), height))
      lookAlikes[code] = LookAlike(video.Glyph(code), height, families);
  }
  return lookAlikes;
}

CellGlyphs::CellGlyphs(const GlyphFamilies& families) : families_(families) {
  for (int ch = 0; ch < 256; ++ch) glyphs_[ch] = codepage::Cp437ToUnicode(static_cast<uint8_t>(ch));
}

std::bitset<256> CellGlyphs::Follow(const pc::Video& video) {
  std::bitset<256> changed;
  if (followed_ && video.fontGeneration() == fontGeneration_) return changed;
  followed_ = true;
  fontGeneration_ = video.fontGeneration();
  const std::array<char32_t, 256> lookAlikes = LookAlikes(video, families_);
  for (int ch = 0; ch < 256; ++ch) {
    const auto code = static_cast<uint8_t>(ch);
    const char32_t glyph =
        lookAlikes[code] != 0 ? lookAlikes[code] : codepage::Cp437ToUnicode(code);
    if (glyph != glyphs_[code]) changed.set(code);
    glyphs_[code] = glyph;
  }
  return changed;
}

}  // namespace vk::host
