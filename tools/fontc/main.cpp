// fontc SOURCE OUTPUT — builds the screen font file VESKARO.DRV from its glyph source.
// fontc --logo SOURCE PICTURE OUTPUT — writes the C++ source of the logo font: font 5 of the
// glyph source with the cells of the logo picture in place of some of its characters.
// fontc --standard SOURCE OUTPUT — writes the C++ source of the code page's standard glyphs
// (fonts 3 and 4), which the terminal compares loaded fonts with.
#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "glyph_source.h"
#include "logo.h"
#include "standard.h"

namespace {

std::optional<std::string> ReadFile(const char* path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "fontc: cannot read %s\n", path);
    return std::nullopt;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool WriteFile(const char* path, const char* data, std::size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(data, static_cast<std::streamsize>(size));
  out.close();
  if (!out) {
    std::fprintf(stderr, "fontc: cannot write %s\n", path);
    std::remove(path);
    return false;
  }
  return true;
}

std::optional<vk::fontc::FontSet> ReadFonts(const char* path) {
  auto text = ReadFile(path);
  if (!text) return std::nullopt;
  auto parsed = vk::fontc::ParseGlyphSource(*text);
  if (!parsed.ok()) {
    std::fprintf(stderr, "fontc: %s:%d: %s\n", path, parsed.errorLine, parsed.error.c_str());
    return std::nullopt;
  }
  return parsed.fonts;
}

int BuildFontFile(const char* source, const char* output) {
  auto fonts = ReadFonts(source);
  if (!fonts) return 1;
  auto file = vk::fontc::BuildFontFile(*fonts);
  return WriteFile(output, reinterpret_cast<const char*>(file.data()), file.size()) ? 0 : 1;
}

int BuildLogoSource(const char* source, const char* picturePath, const char* output) {
  auto fonts = ReadFonts(source);
  if (!fonts) return 1;
  auto picture = ReadFile(picturePath);
  if (!picture) return 1;
  auto logo = vk::fontc::BuildLogoFont((*fonts)[5], *picture);
  if (!logo.ok()) {
    std::fprintf(stderr, "fontc: %s: %s\n", picturePath, logo.error.c_str());
    return 1;
  }
  const std::string text = vk::fontc::LogoFontSource(logo);
  return WriteFile(output, text.data(), text.size()) ? 0 : 1;
}

int BuildStandardSource(const char* source, const char* output) {
  auto fonts = ReadFonts(source);
  if (!fonts) return 1;
  const std::string text = vk::fontc::StandardGlyphsSource(*fonts);
  return WriteFile(output, text.data(), text.size()) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3) return BuildFontFile(argv[1], argv[2]);
  if (argc == 5 && std::string(argv[1]) == "--logo")
    return BuildLogoSource(argv[2], argv[3], argv[4]);
  if (argc == 4 && std::string(argv[1]) == "--standard")
    return BuildStandardSource(argv[2], argv[3]);
  std::fprintf(stderr,
               "usage: fontc SOURCE OUTPUT\n       fontc --logo SOURCE PICTURE OUTPUT\n"
               "       fontc --standard SOURCE OUTPUT\n");
  return 2;
}
