#include "standard.h"

#include <cstdio>

namespace vk::fontc {
namespace {

void AppendTable(std::string& out, const Font& font, const char* name) {
  out += "const std::array<uint8_t, 256 * " + std::to_string(font.height) + "> " + name + " = {\n";
  char number[8];
  for (const auto& glyph : font.glyphs) {
    out += "   ";
    for (int r = 0; r < font.height; ++r) {
      std::snprintf(number, sizeof number, " 0x%02X,", glyph[static_cast<size_t>(r)]);
      out += number;
    }
    out += "\n";
  }
  out += "};\n\n";
}

}  // namespace

std::string StandardGlyphsSource(const FontSet& fonts) {
  std::string out =
      "// Made by fontc from fonts 3 and 4 of data/font/glyphs.txt at build time.\n"
      "#include \"host/terminal/standard_glyphs.h\"\n\nnamespace vk::host {\n\n";
  AppendTable(out, fonts[3], "kStandardGlyphs14");
  AppendTable(out, fonts[4], "kStandardGlyphs16");
  out += "}  // namespace vk::host\n";
  return out;
}

}  // namespace vk::fontc
