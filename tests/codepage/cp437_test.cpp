#include "codepage/cp437.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <cstring>

namespace vk::codepage {
namespace {

// The C library's view of a code page 437 byte, as one code point (0 when it has none).
char32_t IconvGlyph(iconv_t cd, uint8_t code) {
  char in[1] = {static_cast<char>(code)};
  char32_t out[2] = {0, 0};
  char* inPtr = in;
  size_t inLeft = 1;
  char* outPtr = reinterpret_cast<char*>(out);
  size_t outLeft = sizeof out;
  if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1)) return 0;
  return out[0];
}

TEST(Cp437, GlyphsAgreeWithTheCLibrary) {
  iconv_t cd = iconv_open("UTF-32LE", "CP437");
  ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1)) << "the C library has no CP437 table";
  for (int code = 0x20; code <= 0xFF; ++code) {
    if (code == 0x7F) continue;  // the C library keeps DEL; the PC shows it as ⌂
    EXPECT_EQ(static_cast<uint32_t>(Cp437ToUnicode(static_cast<uint8_t>(code))),
              static_cast<uint32_t>(IconvGlyph(cd, static_cast<uint8_t>(code))))
        << "code 0x" << std::hex << code;
  }
  iconv_close(cd);
}

TEST(Cp437, ControlCodesShowThePcGlyphs) {
  EXPECT_EQ(Cp437ToUnicode(0x00), U' ');
  EXPECT_EQ(Cp437ToUnicode(0x01), U'☺');
  EXPECT_EQ(Cp437ToUnicode(0x04), U'♦');
  EXPECT_EQ(Cp437ToUnicode(0x10), U'►');
  EXPECT_EQ(Cp437ToUnicode(0x1B), U'←');
  EXPECT_EQ(Cp437ToUnicode(0x1F), U'▼');
  EXPECT_EQ(Cp437ToUnicode(0x7F), U'⌂');
}

TEST(Cp437, EveryCodeComesBackFromItsGlyph) {
  for (int code = 1; code <= 0xFF; ++code) {
    auto c = static_cast<uint8_t>(code);
    std::string utf8 = Utf8FromCp437(std::string(1, static_cast<char>(c)));
    if (code < 0x20) continue;  // control bytes in source texts stay control bytes
    EXPECT_EQ(Cp437(utf8), std::string(1, static_cast<char>(c))) << "code 0x" << std::hex << code;
  }
  EXPECT_EQ(Cp437("Löschen ─┐ ½ €"), "L\x94schen \xC4\xBF \xAB ?");
  EXPECT_EQ("Größe"_cp,
            "Gr\x94\xE1"
            "e");
}

TEST(Cp437, UpperAndLowerCasePairs) {
  const char* pairs[][2] = {{"ä", "Ä"}, {"ö", "Ö"}, {"ü", "Ü"}, {"é", "É"}, {"ç", "Ç"},
                            {"å", "Å"}, {"æ", "Æ"}, {"ñ", "Ñ"}, {"a", "A"}, {"z", "Z"}};
  for (const auto& pair : pairs) {
    uint8_t lower = static_cast<uint8_t>(Cp437(pair[0])[0]);
    uint8_t upper = static_cast<uint8_t>(Cp437(pair[1])[0]);
    EXPECT_EQ(UpperCp437(lower), upper) << pair[0];
    EXPECT_EQ(LowerCp437(upper), lower) << pair[1];
    EXPECT_EQ(UpperCp437(upper), upper) << pair[1];
    EXPECT_EQ(LowerCp437(lower), lower) << pair[0];
  }
  EXPECT_EQ(UpperCp437("straße *.bäk"_cp), "STRAßE *.BÄK"_cp) << "ß has no capital";
  EXPECT_EQ(LowerCp437("ÄRGER-1.TMP"_cp), "ärger-1.tmp"_cp);
}

}  // namespace
}  // namespace vk::codepage
