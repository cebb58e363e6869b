#include "logo.h"

#include <algorithm>
#include <cstdio>
#include <map>

namespace vk::fontc {

namespace {

using Glyph = std::array<uint8_t, kLogoCellHeight>;

bool ReadPicture(std::string_view text, std::vector<std::string>& lines, std::string& error) {
  size_t pos = 0;
  int lineNo = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    ++lineNo;
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.remove_suffix(1);
    if (line.empty() || line.rfind("# ", 0) == 0 || line == "#") continue;
    if (line.size() != kLogoDotsWide || line.find_first_not_of("#.") != std::string_view::npos) {
      error = "line " + std::to_string(lineNo) + ": expected 128 '#' or '.'";
      return false;
    }
    lines.emplace_back(line);
  }
  if (lines.size() != kLogoDotsHigh) {
    error = "the picture must have 56 lines of dots, not " + std::to_string(lines.size());
    return false;
  }
  return true;
}

Glyph Cell(const std::vector<std::string>& lines, int row, int col) {
  Glyph glyph{};
  for (int r = 0; r < kLogoCellHeight; ++r) {
    const std::string& line = lines[static_cast<size_t>(row * kLogoCellHeight + r)];
    uint8_t bits = 0;
    for (int c = 0; c < 8; ++c)
      bits = static_cast<uint8_t>(bits << 1 | (line[static_cast<size_t>(col * 8 + c)] == '#'));
    glyph[static_cast<size_t>(r)] = bits;
  }
  return glyph;
}

}  // namespace

std::vector<uint8_t> LogoCodes() {
  constexpr std::array<uint8_t, 31> kShown = {
      0x81, 0x84, 0x8E, 0x94, 0x99, 0x9A, 0xE1,        // ü ä Ä ö Ö Ü ß
      0x9D,                                            // the wait glyph
      0xB0, 0xB1, 0xB2, 0xDB,                          // ░ ▒ ▓ █
      0xB3, 0xBF, 0xC0, 0xC4, 0xD9, 0xDA, 0xDC, 0xDF,  // │ ┐ └ ─ ┘ ┌ ▄ ▀
      0xBA, 0xBB, 0xBC, 0xC8, 0xC9, 0xCD, 0xC7, 0xB6, 0xB4, 0xC3,  // ║ ╗ ╝ ╚ ╔ ═ ╟ ╢ ┤ ├
      0xFE};                                                       // ■
  std::vector<uint8_t> codes;
  for (int code = 0x7B; code <= 0xE1; ++code) {
    if (std::find(kShown.begin(), kShown.end(), code) == kShown.end())
      codes.push_back(static_cast<uint8_t>(code));
  }
  return codes;
}

LogoFont BuildLogoFont(const Font& font5, std::string_view picture) {
  LogoFont logo;
  if (font5.height != kLogoCellHeight) {
    logo.error = "font 5 must be 14 dots high";
    return logo;
  }
  for (size_t k = 0; k < 256; ++k)
    std::copy_n(font5.glyphs[k].begin(), kLogoCellHeight,
                logo.glyphs.begin() + k * kLogoCellHeight);
  std::vector<std::string> lines;
  if (!ReadPicture(picture, lines, logo.error)) return logo;

  const std::vector<uint8_t> codes = LogoCodes();
  std::map<Glyph, uint8_t> given;
  for (int row = 0; row < kLogoRows; ++row) {
    std::string& text = logo.rows[static_cast<size_t>(row)];
    for (int col = 0; col < kLogoColumns; ++col) {
      const Glyph glyph = Cell(lines, row, col);
      if (glyph == Glyph{}) {
        text.push_back(' ');
        continue;
      }
      auto found = given.find(glyph);
      if (found == given.end()) {
        if (given.size() == codes.size()) {
          logo.error = "the picture has more different cells than the logo may use codes";
          return logo;
        }
        const uint8_t code = codes[given.size()];
        found = given.emplace(glyph, code).first;
        std::copy(glyph.begin(), glyph.end(),
                  logo.glyphs.begin() + static_cast<size_t>(code) * kLogoCellHeight);
      }
      text.push_back(static_cast<char>(found->second));
    }
  }
  return logo;
}

std::string LogoFontSource(const LogoFont& logo) {
  std::string out =
      "// Made by fontc from data/font/glyphs.txt and data/logo/logo.txt at build time.\n"
      "#include \"shell/logo_font.h\"\n\nnamespace vk::shell {\n\n"
      "const std::array<uint8_t, kLogoFontBytes> kLogoFont = {\n";
  char number[8];
  for (size_t i = 0; i < logo.glyphs.size(); ++i) {
    std::snprintf(number, sizeof number, "0x%02X,", logo.glyphs[i]);
    out += (i % kLogoCellHeight == 0 ? "    " : " ") + std::string(number);
    if (i % kLogoCellHeight == kLogoCellHeight - 1) out += "\n";
  }
  out += "};\n\nconst std::array<std::string_view, kLogoRowCount> kLogoRows = {\n";
  for (const std::string& row : logo.rows) {
    out += "    std::string_view(\"";
    for (char ch : row) {
      std::snprintf(number, sizeof number, "\\x%02X", static_cast<uint8_t>(ch));
      out += number;
      out += "\" \"";
    }
    out += "\", " + std::to_string(row.size()) + "),\n";
  }
  out += "};\n\n}  // namespace vk::shell\n";
  return out;
}

}  // namespace vk::fontc
