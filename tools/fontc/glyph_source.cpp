#include "glyph_source.h"

#include <bitset>
#include <charconv>
#include <sstream>

namespace vk::fontc {
namespace {

namespace ff = screen::font_file;

std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  size_t pos = 0;
  while (pos < line.size()) {
    while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t')) ++pos;
    size_t end = pos;
    while (end < line.size() && line[end] != ' ' && line[end] != '\t') ++end;
    if (end > pos) words.push_back(line.substr(pos, end - pos));
    pos = end;
  }
  return words;
}

std::optional<int> Number(std::string_view word, int base = 10) {
  if (base == 16) {
    if (word.size() < 3 || word[0] != '0' || (word[1] != 'x' && word[1] != 'X')) return {};
    word.remove_prefix(2);
  }
  int value = 0;
  auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value, base);
  if (ec != std::errc() || end != word.data() + word.size()) return {};
  return value;
}

std::optional<uint8_t> Row(std::string_view line) {
  if (line.size() != 8) return {};
  uint8_t bits = 0;
  for (char c : line) {
    if (c != '#' && c != '.') return {};
    bits = static_cast<uint8_t>(bits << 1 | (c == '#' ? 1 : 0));
  }
  return bits;
}

class Parser {
 public:
  ParseResult Run(std::string_view text) {
    size_t pos = 0;
    while (pos <= text.size() && result_.ok()) {
      size_t end = text.find('\n', pos);
      if (end == std::string_view::npos) end = text.size();
      std::string_view line = text.substr(pos, end - pos);
      while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.remove_suffix(1);
      ++lineNo_;
      Line(line);
      pos = end + 1;
    }
    if (result_.ok()) Finish();
    return std::move(result_);
  }

 private:
  void Fail(const std::string& message) {
    if (!result_.ok()) return;
    result_.error = message;
    result_.errorLine = lineNo_;
  }

  void Line(std::string_view line) {
    if (rowsLeft_ > 0) {
      auto bits = Row(line);
      if (!bits) return Fail("expected a row of 8 '#' or '.'");
      Font& font = result_.fonts[static_cast<size_t>(current_)];
      font.glyphs[static_cast<size_t>(char_)][static_cast<size_t>(font.height - rowsLeft_)] = *bits;
      --rowsLeft_;
      return;
    }
    if (line.empty() || line[0] == '#') return;
    auto words = Words(line);
    if (words[0] == "font") return FontLine(words);
    if (words[0] == "char") return CharLine(words);
    Fail("expected 'font' or 'char'");
  }

  void FontLine(const std::vector<std::string_view>& words) {
    if ((words.size() != 4 && words.size() != 6) || words[2] != "height" ||
        (words.size() == 6 && words[4] != "from"))
      return Fail("expected 'font N height H' or 'font N height H from M'");
    auto number = Number(words[1]);
    auto height = Number(words[3]);
    if (!number || !ff::ValidFont(*number)) return Fail("the font number must be 3..9");
    if (!height || *height < 1 || *height > ff::kMaxHeight) return Fail("the height must be 1..16");
    if (seen_[static_cast<size_t>(*number)])
      return Fail("font " + std::string(words[1]) + " again");
    if (!ff::HasHeightByte(*number) && *height != ff::FixedHeight(*number))
      return Fail("font " + std::string(words[1]) + " must have height " +
                  std::to_string(ff::FixedHeight(*number)));
    Font& font = result_.fonts[static_cast<size_t>(*number)];
    font.height = *height;
    defined_[static_cast<size_t>(*number)].reset();
    if (words.size() == 6) {
      auto base = Number(words[5]);
      if (!base || !ff::ValidFont(*base) || !seen_[static_cast<size_t>(*base)])
        return Fail("'from' must name a font given before");
      const Font& source = result_.fonts[static_cast<size_t>(*base)];
      if (source.height != *height) return Fail("'from' must name a font of the same height");
      font.glyphs = source.glyphs;
      defined_[static_cast<size_t>(*number)].set();
    }
    seen_[static_cast<size_t>(*number)] = true;
    current_ = *number;
    sectionChars_.reset();
  }

  void CharLine(const std::vector<std::string_view>& words) {
    if (current_ == 0) return Fail("'char' before the first 'font'");
    if (words.size() < 2) return Fail("expected 'char 0xNN'");
    auto code = Number(words[1], 16);
    if (!code || *code > 0xFF) return Fail("expected a character code 0x00..0xFF");
    if (sectionChars_[static_cast<size_t>(*code)])
      return Fail("character " + std::string(words[1]) + " again");
    sectionChars_.set(static_cast<size_t>(*code));
    defined_[static_cast<size_t>(current_)].set(static_cast<size_t>(*code));
    char_ = *code;
    rowsLeft_ = result_.fonts[static_cast<size_t>(current_)].height;
  }

  void Finish() {
    if (rowsLeft_ > 0) return Fail("the last character has too few rows");
    for (int n = ff::kFirstFont; n <= ff::kLastFont; ++n) {
      if (!seen_[static_cast<size_t>(n)]) return Fail("font " + std::to_string(n) + " is missing");
      const auto& defined = defined_[static_cast<size_t>(n)];
      for (int k = 0; k < ff::kCharacters; ++k) {
        if (!defined[static_cast<size_t>(k)]) {
          std::ostringstream message;
          message << "font " << n << " lacks character 0x" << std::hex << std::uppercase << k;
          return Fail(message.str());
        }
      }
    }
  }

  ParseResult result_;
  int lineNo_ = 0;
  int current_ = 0;
  int char_ = 0;
  int rowsLeft_ = 0;
  std::array<bool, ff::kLastFont + 1> seen_{};
  std::array<std::bitset<ff::kCharacters>, ff::kLastFont + 1> defined_{};
  std::bitset<ff::kCharacters> sectionChars_;
};

}  // namespace

ParseResult ParseGlyphSource(std::string_view text) {
  return Parser().Run(text);
}

std::vector<uint8_t> BuildFontFile(const FontSet& fonts) {
  std::vector<uint8_t> file(ff::kFileSize, 0);
  file[0] = ff::kSignatureLength;
  std::copy(ff::kSignature.begin(), ff::kSignature.end(), file.begin() + 1);
  for (int n = ff::kFirstFont; n <= ff::kLastFont; ++n) {
    const Font& font = fonts[static_cast<size_t>(n)];
    if (ff::HasHeightByte(n)) file[ff::HeightOffset(n)] = static_cast<uint8_t>(font.height);
    size_t at = ff::BlockOffset(n);
    for (const auto& glyph : font.glyphs)
      for (int r = 0; r < font.height; ++r) file[at++] = glyph[static_cast<size_t>(r)];
  }
  return file;
}

}  // namespace vk::fontc
