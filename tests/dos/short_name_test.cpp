// The 8.3 name rules and FCB matching on their own.
#include <gtest/gtest.h>

#include "codepage/cp437.h"
#include "pc/dos/dos.h"
#include "pc/dos/fcb_pattern.h"
#include "pc/dos/short_name.h"

namespace vk::dos {
namespace {

// Passing the host name through the same conversion the rules expect means the tests below judge
// code page 437 bytes, already in upper case, and not UTF-8.
std::string Cp437Upper(std::string_view host) {
  std::string out;
  HostNameToCp437(host, out);
  return out;
}

TEST(ShortName, WhichHostNamesAreShownAsThemselves) {
  struct Case {
    const char* host;
    bool shortName;
  };
  // Length decides several rows: "ABCDEFGH.IJK" fills eight and three characters exactly, while
  // "ABCDEFGHI.TXT", "NAME.TOOL" and the nine-character "build-dos" are one over. "schön.txt"
  // passes because code page 437 has an Ö.
  const Case cases[] = {
      {"readme.txt", true},
      {"README.TXT", true},
      {"A", true},
      {"ABCDEFGH.IJK", true},
      {"ABCDEFGHI.TXT", false},
      {"NAME.TOOL", false},
      {"a.b.c", false},
      {"my file.bak", false},
      {".bashrc", false},
      {"name.", false},
      {".", false},
      {"..", false},
      {"x+y.txt", false},
      {"a[1].txt", false},
      {"tab\tname", false},
      {"schön.txt", true},
      {"日本.txt", false},
      {"\xff\xfe.txt", false},
      {"del\x7f.txt", false},
      {"$$$$$$$.$$$", true},
      {"TEST_DOS", true},
      {"build-dos", false},
      {"~1", true},
      {"a~1.bak", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsShortName(Cp437Upper(c.host)), c.shortName) << c.host;
  }
  EXPECT_EQ(Cp437Upper("schön.txt"), "SCHÖN.TXT"_cp);
}

TEST(ShortName, AliasesFollowTheBasisNameRule) {
  struct Case {
    const char* host;
    uint32_t tail;
    const char* alias;
  };
  // The stem gives way to the tail so that both fit in eight characters: tail 10 leaves five
  // letters, "LONGP~10", and 123456 leaves one. The last dot starts the extension, leading dots
  // and spaces drop out, and characters such as "+" become "_".
  const Case cases[] = {
      {"report.docx.bak", 1, "REPORT~1.BAK"},
      {"notes.backup", 1, "NOTES~1.BAC"},
      {"my file.bak", 1, "MYFILE~1.BAK"},
      {"longprefix10.bak", 10, "LONGP~10.BAK"},
      {"dup.bak", 1, "DUP~1.BAK"},
      {".bashrc", 1, "BASHRC~1"},
      {"..hidden.dir.x", 2, "HIDDEN~2.X"},
      {"a+b=c.t;t", 1, "A_B_C~1.T_T"},
      {"日本.txt", 1, "__~1.TXT"},
      {"...", 1, "_~1"},
      {"name.", 3, "NAME~3"},
      {"x", 123456, "X~123456"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AliasWithTail(BasisOf(Cp437Upper(c.host)), c.tail).Text(), c.alias) << c.host;
  }
  EXPECT_EQ(TailNumber(NameKey::From("LONGP~10.BAK")), 10u);
  // A tilde without digits after it is no tail, so zero stands for "no number" here, just as for a
  // name without a tilde.
  EXPECT_EQ(TailNumber(NameKey::From("A~B.TXT")), 0u);
  EXPECT_EQ(TailNumber(NameKey::From("PLAIN.TXT")), 0u);
}

TEST(ShortName, KeysSortAndRoundTripLikeTheNames) {
  // The last entry starts with byte 0x8E, which must sort after "Z"; bytes compared as signed
  // characters would put it before "A".
  const char* sorted[] = {"A", "A.B", "AB", "AB.C", "ABCDEFGH.IJK", "B", "Z~1", "\x8E.TXT"};
  for (std::size_t i = 0; i + 1 < std::size(sorted); ++i) {
    EXPECT_LT(NameKey::From(sorted[i]), NameKey::From(sorted[i + 1])) << sorted[i];
  }
  EXPECT_EQ(NameKey::From("ABCDEFGH.IJK").Text(), "ABCDEFGH.IJK");
  EXPECT_EQ(NameKey::From("ABCDEFGH.IJK").Length(), 12u);
}

TEST(FcbPattern, MatchesOnTheEightAndThreeFields) {
  struct Case {
    const char* pattern;
    const char* name;
    bool matches;
  };
  // A star fills the rest of its field, so what follows it there is lost and "A*X.BAK" matches
  // "AB.BAK". A question mark also matches the blank after a shorter name, but "X.BK" fails
  // "*.B?K" because its third extension character is blank, not K.
  const Case cases[] = {
      {"*.BAK", "ABC.BAK", true},
      {"*.BAK", "ABC.BAC", false},
      {"*.bak", "ABC.BAK", true},
      {"A*.BAK", "ABC.BAK", true},
      {"A*.BAK", "BAC.BAK", false},
      {"A*X.BAK", "AB.BAK", true},
      {"*.B?K", "X.BAK", true},
      {"*.B?K", "X.B1K", true},
      {"*.B?K", "X.BK", false},
      {"*.B?K", "X.BAC", false},
      {"*.", "NOEXT", true},
      {"*.", "X.TXT", false},
      {"*", "NOEXT", true},
      {"*", "X.TXT", false},
      {"*.*", "X.TXT", true},
      {"*.*", "NOEXT", true},
      {"*.*", ".", true},
      {"*.*", "..", true},
      {"*.", "..", true},
      {"*.BAK", "..", false},
      {"????????.???", "A.B", true},
      {"?.BAK", "AB.BAK", false},
      {"AB?.BAK", "AB.BAK", true},
      {"X.TXT", "X.TXT", true},
      {"X.TXT", "X.TX", false},
      {"LONGNAME1.TXT", "LONGNAME.TXT", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FcbPattern(c.pattern).Matches(NameKey::From(c.name)), c.matches)
        << c.pattern << " ~ " << c.name;
  }
  EXPECT_FALSE(FcbPattern("X.TXT").HasWildcards());
  EXPECT_TRUE(FcbPattern("X?.TXT").HasWildcards());
  EXPECT_EQ(FcbPattern("longname1.txt").ExactName().Text(), "LONGNAME.TXT");
}

TEST(Stamp, PacksAndClampsToTheDosYears) {
  const UnpackedStamp s = UnpackStamp(PackDate(2024, 2, 29), PackTime(23, 59, 58));
  EXPECT_EQ(s.year, 2024);
  EXPECT_EQ(s.month, 2);
  EXPECT_EQ(s.day, 29);
  EXPECT_EQ(s.hour, 23);
  EXPECT_EQ(s.minute, 59);
  EXPECT_EQ(s.second, 58);
  // Clamping replaces the whole date, not just the year: June 1970 becomes 1 January 1980, and
  // June 2200 the last day of 2107.
  EXPECT_EQ(PackDate(1970, 6, 1), PackDate(1980, 1, 1));
  EXPECT_EQ(PackDate(2200, 6, 1), PackDate(2107, 12, 31));
}

}  // namespace
}  // namespace vk::dos
