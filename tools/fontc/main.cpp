// fontc SOURCE OUTPUT — builds the screen font file VESKARO.DRV from its glyph source.
#include <cstdio>
#include <fstream>
#include <sstream>

#include "glyph_source.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: fontc SOURCE OUTPUT\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "fontc: cannot read %s\n", argv[1]);
    return 1;
  }
  std::ostringstream text;
  text << in.rdbuf();
  auto parsed = vk::fontc::ParseGlyphSource(text.str());
  if (!parsed.ok()) {
    std::fprintf(stderr, "fontc: %s:%d: %s\n", argv[1], parsed.errorLine, parsed.error.c_str());
    return 1;
  }
  auto file = vk::fontc::BuildFontFile(parsed.fonts);
  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  out.close();
  if (!out) {
    std::fprintf(stderr, "fontc: cannot write %s\n", argv[2]);
    std::remove(argv[2]);
    return 1;
  }
  return 0;
}
