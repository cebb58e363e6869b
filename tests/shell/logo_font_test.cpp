// The logo font compiled into the program: the logo picture's cells in the codes of the logo's
// rows, and every other glyph that of the program's font 5.
#include "shell/logo_font.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "screen/font_test_files.h"

namespace vk::shell {
namespace {

// The logo picture's lines of dots, without its comments.
std::vector<std::string> Picture() {
  std::vector<std::string> lines;
  std::ifstream in(std::string(VK_SOURCE_DIR) + "/data/logo/logo.txt");
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.rfind("# ", 0) != 0) lines.push_back(line);
  }
  return lines;
}

TEST(LogoFont, TheLogoCellsAndFontFiveElsewhere) {
  const std::vector<std::string> picture = Picture();
  ASSERT_EQ(picture.size(), 56u);
  const std::string file = test::BuiltFontFile();
  std::set<uint8_t> logoCodes;
  int pieces = 0;
  for (std::size_t row = 0; row < kLogoRowCount; ++row) {
    ASSERT_EQ(kLogoRows[row].size(), kLogoWidth);
    for (std::size_t col = 0; col < kLogoWidth; ++col) {
      const auto code = static_cast<uint8_t>(kLogoRows[row][col]);
      bool empty = true;
      for (int r = 0; r < kLogoFontHeight; ++r) {
        const std::string& dots = picture[row * kLogoFontHeight + static_cast<std::size_t>(r)];
        uint8_t bits = 0;
        for (std::size_t c = 0; c < 8; ++c) bits = uint8_t(bits << 1 | (dots[col * 8 + c] == '#'));
        empty = empty && bits == 0;
        if (code != ' ') {
          EXPECT_EQ(kLogoFont[code * kLogoFontHeight + r], bits) << row << "," << col;
        }
      }
      // An empty cell is a blank; a cell with dots is a piece of the logo in 0x7B..0xE1.
      EXPECT_EQ(code == ' ', empty) << row << "," << col;
      if (code == ' ') continue;
      ++pieces;
      EXPECT_GE(code, 0x7B);
      EXPECT_LE(code, 0xE1);
      logoCodes.insert(code);
    }
  }
  EXPECT_GT(pieces, 32);
  for (int code = 0; code < 256; ++code) {
    if (logoCodes.count(static_cast<uint8_t>(code)) != 0) continue;
    for (int r = 0; r < kLogoFontHeight; ++r)
      EXPECT_EQ(kLogoFont[static_cast<std::size_t>(code * kLogoFontHeight + r)],
                test::GlyphRow(file, 5, 14, code, r))
          << "character " << code << " row " << r;
  }
}

}  // namespace
}  // namespace vk::shell
