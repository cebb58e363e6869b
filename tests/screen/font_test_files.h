// The font file the build made, and font files of a chosen content, for the font tests.
#pragma once

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "screen/font_file.h"

namespace vk::test {

inline std::string BuildDirectory() {
  const char* dir = std::getenv("VK_BUILD_DIR");
  return dir != nullptr ? dir : ".";
}

// The bytes of VESKARO.DRV as the build put it beside the program.
inline std::string BuiltFontFile() {
  std::ifstream in(BuildDirectory() + "/VESKARO.DRV", std::ios::binary);
  EXPECT_TRUE(in) << "VESKARO.DRV is missing in " << BuildDirectory() << " (build 'fontfile')";
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// One glyph row of a font in a font file.
inline uint8_t GlyphRow(const std::string& file, int fontNo, int height, int ch, int row) {
  return static_cast<uint8_t>(
      file[screen::font_file::BlockOffset(fontNo) + static_cast<size_t>(ch * height + row)]);
}

}  // namespace vk::test
