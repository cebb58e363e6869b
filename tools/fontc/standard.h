// The standard glyphs of the code page for the terminal console: fonts 3 (14 lines) and 4 (16
// lines) of the glyph source, the character set with the yen sign at 0x9D, as a C++ source. The
// terminal compares a loaded font with them to find the glyphs it has to draw itself (see
// src/host/terminal/standard_glyphs.h).
#pragma once

#include <string>

#include "glyph_source.h"

namespace vk::fontc {

// A C++ source defining vk::host::kStandardGlyphs14 and kStandardGlyphs16, glyph k at k × height.
std::string StandardGlyphsSource(const FontSet& fonts);

}  // namespace vk::fontc
