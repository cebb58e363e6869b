// Line starts, line numbers and the byte search on real files: the rules for CR, CR LF and lone
// LF, and the far scans that stream the file (breaks on page and buffer boundaries, numbers
// counted from the nearest known line).
#include "viewer/text_lines.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/drive_c.h"
#include "support/temp_dir.h"
#include "viewer/page_cache.h"
#include "viewer/text_search.h"
#include "viewer/viewed_file.h"

namespace vk::viewer {
namespace {

struct LinesTest : ::testing::Test {
  vk::test::TempDir c;
  dos::Dos dos{vk::test::DriveC(c)};
  ViewedFile file{dos};
  PageCache pages{file, 2};
  TextLines lines{file, pages};

  void Open(const std::string& content) {
    c.File("F.TXT", content);
    ASSERT_EQ(file.Open("C:\\F.TXT"), ViewedFile::OpenResult::kOk);
    pages.Forget();
    lines.Reset();
  }
  std::vector<uint64_t> StartsForward() {
    std::vector<uint64_t> starts;
    for (uint64_t s = 0; s < file.size(); s = lines.NextStart(s)) starts.push_back(s);
    return starts;
  }
};

TEST_F(LinesTest, LinesEndAtCrWithItsLfAndALoneLfEndsNone) {
  const struct {
    const char* name;
    std::string content;
    std::vector<uint64_t> starts;
  } cases[] = {
      {"CR LF", "A\r\nB\r\nC", {0, 3, 6}},
      {"CR LF at the end makes no empty line", "A\r\nB\r\n", {0, 3}},
      {"lone CR", "A\rB", {0, 2}},
      {"lone LFs", "A\nB\nC", {0}},
      {"CR then CR LF", "A\r\r\nB", {0, 2, 4}},
      {"CR LF then a lone LF", "\r\n\nB", {0, 2}},
      {"two CRs", "\r\r", {0, 1}},
      {"no break", "ABC", {0}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    Open(k.content);
    EXPECT_EQ(StartsForward(), k.starts);
    const uint64_t count = k.starts.size();
    EXPECT_EQ(lines.Last(), (LinePlace{k.starts.back(), count}));
    // Every byte, its CR and LF included, belongs to the line it lies in or ends.
    for (uint64_t b = 0; b < file.size(); ++b) {
      std::size_t line = 0;
      while (line + 1 < count && k.starts[line + 1] <= b) ++line;
      EXPECT_EQ(lines.Holding(b), (LinePlace{k.starts[line], line + 1})) << "byte " << b;
    }
    // Stepping back from the last line and ahead from the first meet every line.
    for (uint64_t back = 0; back < count + 2; ++back) {
      const uint64_t to = back >= count ? 0 : count - 1 - back;
      EXPECT_EQ(lines.Back(lines.Last(), back), (LinePlace{k.starts[to], to + 1})) << back;
      const uint64_t ahead = std::min(back, count - 1);
      EXPECT_EQ(lines.Ahead(LinePlace{}, back), (LinePlace{k.starts[ahead], ahead + 1})) << back;
    }
  }
}

TEST_F(LinesTest, FarMovesStreamTheFileAndCountTheLinesOnTheWay) {
  // 300,000 lines of eight bytes: far beyond the two pages.
  std::string content;
  for (int i = 1; i <= 300000; ++i) {
    char line[16];
    std::snprintf(line, sizeof line, "%06d\r\n", i % 1000000);
    content += line;
  }
  Open(content);
  EXPECT_EQ(lines.Ahead(LinePlace{}, 250000), (LinePlace{250000 * 8, 250001}));
  EXPECT_EQ(lines.Ahead(LinePlace{}, 400000), (LinePlace{299999 * 8, 300000}));
  const LinePlace last = lines.Last();
  EXPECT_EQ(last, (LinePlace{299999 * 8, 300000}));
  EXPECT_EQ(lines.Back(last, 299998), (LinePlace{8, 2}));
  EXPECT_EQ(lines.Back(last, 1000000), LinePlace{});
  // Numbers counted from the first line, from a remembered place and from the last line.
  EXPECT_EQ(lines.Holding(123456 * 8 + 3), (LinePlace{123456 * 8, 123457}));
  lines.Remember(LinePlace{200000 * 8, 200001});
  EXPECT_EQ(lines.Holding(180000 * 8 + 7), (LinePlace{180000 * 8, 180001}));
  EXPECT_EQ(lines.Holding(299990 * 8), (LinePlace{299990 * 8, 299991}));
  EXPECT_FALSE(lines.TakeReadFailure());
}

TEST_F(LinesTest, BreaksOnPageAndBufferBoundariesAndLinesLongerThanTheBuffer) {
  // A CR LF split by the page boundary, then a line of 100 KB, then a last short line.
  std::string content(4095, 'a');
  content += "\r\n";
  const uint64_t second = content.size();
  content += std::string(100000, 'b') + "\r\n";
  const uint64_t third = content.size();
  content += "c";
  Open(content);
  EXPECT_EQ(lines.NextStart(0), second);
  EXPECT_EQ(lines.StartOf(4096), 0u);  // the LF on the next page ends the first line
  EXPECT_EQ(lines.NextStart(second), third);
  EXPECT_EQ(lines.StartOf(third - 1), second);
  EXPECT_EQ(lines.Back(LinePlace{third, 3}, 1), (LinePlace{second, 2}));
  EXPECT_EQ(lines.Back(LinePlace{third, 3}, 2), LinePlace{});
  EXPECT_EQ(lines.Holding(third), (LinePlace{third, 3}));
}

struct TextSearchTest : LinesTest {
  std::optional<uint64_t> Forward(std::string_view pattern, uint64_t from, bool ignoreCase) {
    TextSearch search(pattern, ignoreCase);
    return search.Forward(file, from);
  }
  std::optional<uint64_t> Backward(std::string_view pattern, uint64_t before, bool ignoreCase) {
    TextSearch search(pattern, ignoreCase);
    return search.Backward(file, before);
  }
};

TEST_F(TextSearchTest, FindsEveryPlaceAlsoAcrossTheStreamBuffersBoundaries) {
  std::string content(200000, 'x');
  const std::vector<uint64_t> places = {0, 65530, 65536, 131069, 200000 - 6};
  for (const uint64_t at : places) content.replace(at, 6, "Nadel!");
  Open(content);
  uint64_t from = 0;
  for (const uint64_t at : places) {
    EXPECT_EQ(Forward("nadel!", from, true), at);
    from = at + 1;
  }
  EXPECT_EQ(Forward("nadel!", from, true), std::nullopt);
  uint64_t before = content.size();
  for (auto at = places.rbegin(); at != places.rend(); ++at) {
    EXPECT_EQ(Backward("NADEL!", before, true), *at);
    before = *at + 5;  // the match must end before the start: one that ends on it is not taken
  }
  EXPECT_EQ(Backward("Nadel!", 5, false), std::nullopt);
  EXPECT_EQ(Forward("nadel!", 0, false), std::nullopt);
}

TEST_F(TextSearchTest, IgnoringCaseUpperCasesTheNationalLettersToo) {
  Open(
      "Gr\x94\xE1"
      "e: \x8E"
      "RGER \x84rger");                         // Größe: ÄRGER ärger
  EXPECT_EQ(Forward("\x84rger", 0, true), 7u);  // ä finds Ä
  EXPECT_EQ(Forward("\x84rger", 0, false), 13u);
  EXPECT_EQ(Forward("GR\x99\xE1", 0, true), 0u);  // ö finds Ö; ß has no capital
  EXPECT_EQ(Backward("\x8ERGER", 18, true), 13u);
}

}  // namespace
}  // namespace vk::viewer
