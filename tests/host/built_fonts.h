// Fonts of the font file the build made, loaded into a video adapter as the program loads them.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pc/video.h"
#include "screen/font_file.h"
#include "screen/font_test_files.h"

namespace vk::host {

// Font fontNo (3..9) of VESKARO.DRV, glyph k at k × height.
inline std::vector<uint8_t> BuiltFont(int fontNo, int& height) {
  const std::string file = test::BuiltFontFile();
  namespace ff = screen::font_file;
  height = 0;
  if (file.size() != ff::kFileSize) {
    ADD_FAILURE() << "VESKARO.DRV has " << file.size() << " bytes";
    return {};
  }
  height = ff::HasHeightByte(fontNo) ? static_cast<uint8_t>(file.at(ff::HeightOffset(fontNo)))
                                     : ff::FixedHeight(fontNo);
  const auto* block = reinterpret_cast<const uint8_t*>(file.data() + ff::BlockOffset(fontNo));
  return std::vector<uint8_t>(block, block + 256 * height);
}

// Loads font fontNo of VESKARO.DRV into the video as the program does (256 glyphs, new rows).
inline void LoadBuiltFont(pc::Video& video, int fontNo) {
  int height = 0;
  const std::vector<uint8_t> glyphs = BuiltFont(fontNo, height);
  ASSERT_FALSE(glyphs.empty());
  ASSERT_TRUE(video.LoadUserFont(0, static_cast<uint8_t>(height), 256, 0, true, glyphs.data()))
      << "font " << fontNo;
}

}  // namespace vk::host
