// The commands that scan far through a big file — End, going to a line, search and search
// again: the progress line on the bottom frame once they have run for half a second, Esc or a
// click that stops them and leaves the view as it was, and the same answers when they run to
// their end. The clock moves on each time the viewer reads it, so a file of a few megabytes
// keeps the viewer busy for seconds.
#include <functional>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "viewer_fixture.h"

namespace vk::viewer::test {
namespace {

using host::TextAt;

// The bottom frame row of the standard window.
constexpr int kFrameBottom = 22;
// Each read of the clock finds it 50 ms later; a far scan reads it about once a stream buffer
// of 64 KB, so that 3 MB keep it busy for more than two seconds.
constexpr int kWorkMs = 50;

// Lines 1..10, "Nadel eins" as line 11, 300,000 lines, "Nadel zwei" as line 300,012 and 10
// lines more: 300,022 lines, 3 MB. The last window-full of 17 rows starts at line 300,006.
std::string BigText() {
  return NumberedLines(10) + "Nadel eins\r\n" + NumberedLines(300000) + "Nadel zwei\r\n" +
         NumberedLines(10);
}
constexpr int kLastLine = 300022;
constexpr int kEndTop = kLastLine - 16;

// The percentage the progress line on the bottom frame shows for `what`, where it stands: two
// cells right of the corner.
std::optional<int> ProgressOn(const pc::Video& v, const std::string& what) {
  const std::string row = host::RowText(v, kFrameBottom);
  const std::regex line("╚═ " + what + R"( \.\.\. (\d{1,3}) %  <Esc> Abbruch )");
  std::smatch match;
  if (!std::regex_search(row, match, line)) return std::nullopt;
  return std::stoi(match[1].str());
}

::testing::AssertionResult SameScreen(const pc::Video& a, const pc::Video& b) {
  for (int row = 0; row < a.rows(); ++row) {
    for (int col = 0; col < a.columns(); ++col) {
      if (a.At(row, col) == b.At(row, col)) continue;
      return ::testing::AssertionFailure() << "row " << row + 1 << ", column " << col + 1 << "\n"
                                           << host::ScreenDump(a) << host::ScreenDump(b);
    }
  }
  return ::testing::AssertionSuccess();
}

struct LongScanTest : ViewerTest {
  void SearchFor(std::string_view text) {
    Keys({Letter('S')});
    Type(text);
    Keys({key::kEnter});
  }
};

struct Command {
  const char* name;
  std::function<void(LongScanTest&)> prepare;  // what is done before, near the top
  std::function<void(LongScanTest&)> start;
  const char* progress;  // what the line says
  int topAtTheEnd;       // the top line's number once the command is done
};

std::vector<Command> Commands() {
  return {
      {"End", [](LongScanTest&) {}, [](LongScanTest& t) { t.Keys({key::kCtrlPgDn}); },
       "Zähle Zeilen", kEndTop},
      {"go to a line", [](LongScanTest&) {}, [](LongScanTest& t) { t.GoToLine("250000"); },
       "Zähle Zeilen", 250000},
      {"search", [](LongScanTest&) {}, [](LongScanTest& t) { t.SearchFor("zwei"); }, "Suche",
       300012},
      {"search again", [](LongScanTest& t) { t.SearchFor("nadel"); },
       [](LongScanTest& t) { t.Keys({Letter('w')}); }, "Suche", 300012},
      // Found at once from the end; the line's number is counted from the top.
      {"search backward", [](LongScanTest&) {},
       [](LongScanTest& t) {
         t.Keys({Letter('S')});
         t.Type("nadel");
         t.Keys({key::kTab, key::kDown, key::kSpace, key::kEnter});  // "rückwärts suchen"
       },
       "Zähle Zeilen", 300012},
  };
}

TEST_F(LongScanTest, TheProgressLineShowsAfterHalfASecondAndItsCellsComeBackAtTheEnd) {
  console.SetWorkPerClockReadMs(kWorkMs);
  for (const Command& command : Commands()) {
    SCOPED_TRACE(command.name);
    viewer.searchOptions() = SearchDialogOptions{};
    command.prepare(*this);
    const std::size_t before = Look();
    command.start(*this);
    const std::size_t quiet = console.LookWhileBusy(300);
    const std::size_t early = console.LookWhileBusy(400);  // 700 ms after the command began
    const std::size_t later = console.LookWhileBusy(800);
    const std::size_t after = Look();
    const std::size_t number = LookAtNumber();
    ViewFileWith(BigText());

    EXPECT_EQ(host::RowText(Seen(quiet), kFrameBottom), host::RowText(Seen(before), kFrameBottom));
    const std::optional<int> first = ProgressOn(Seen(early), command.progress);
    const std::optional<int> second = ProgressOn(Seen(later), command.progress);
    ASSERT_TRUE(first.has_value()) << host::RowText(Seen(early), kFrameBottom);
    ASSERT_TRUE(second.has_value()) << host::RowText(Seen(later), kFrameBottom);
    EXPECT_LT(0, *first);
    EXPECT_LT(*first, *second);
    EXPECT_LT(*second, 100);
    // Only the bottom frame changed meanwhile.
    for (int row = 1; row < kFrameBottom; ++row)
      EXPECT_EQ(host::RowText(Seen(later), row), host::RowText(Seen(before), row)) << row;
    EXPECT_EQ(host::RowText(Seen(after), kFrameBottom), host::RowText(Seen(before), kFrameBottom));
    EXPECT_EQ(Number(Seen(number)), Padded(std::to_string(command.topAtTheEnd), 6));
  }
}

TEST_F(LongScanTest, EscOrAClickStopsTheScanAndLeavesTheViewAsItWas) {
  const struct {
    const char* how;
    std::function<void(LongScanTest&)> stop;
  } stops[] = {
      {"Esc", [](LongScanTest& t) { t.console.KeyWhileBusy(key::kEsc); }},
      {"right click", [](LongScanTest& t) { t.Click(10, 30, pc::kRightButton); }},
      {"click on the close box", [](LongScanTest& t) { t.Click(4, 7); }},
  };
  console.SetWorkPerClockReadMs(kWorkMs);
  for (const Command& command : Commands()) {
    for (const auto& stop : stops) {
      SCOPED_TRACE(std::string(command.name) + ", " + stop.how);
      viewer.searchOptions() = SearchDialogOptions{};
      // Somewhere near the top (a match highlighted for search again), moved right, with a
      // place marker.
      Keys({key::kDown, key::kDown});
      command.prepare(*this);
      Keys({key::kRight, key::kRight, key::kCtrlK, Letter('0')});
      const std::size_t numberBefore = LookAtNumber();
      const std::size_t before = Look();
      command.start(*this);
      const std::size_t busy = console.LookWhileBusy(700);
      stop.stop(*this);
      const std::size_t after = Look();
      const std::size_t numberAfter = LookAtNumber();
      Keys({key::kDown});
      const std::size_t down = Look();
      Keys({key::kCtrlPgDn});  // now run to the end
      const std::size_t end = LookAtNumber();
      ViewFileWith(BigText());

      ASSERT_TRUE(ProgressOn(Seen(busy), command.progress).has_value());
      EXPECT_TRUE(SameScreen(Seen(after), Seen(before)));
      EXPECT_EQ(Number(Seen(numberAfter)), Number(Seen(numberBefore)));
      // The line numbers are still right from there on.
      EXPECT_EQ(AreaRow(Seen(down), 1), AreaRow(Seen(before), 2));
      EXPECT_EQ(Number(Seen(end)), Padded(std::to_string(kEndTop), 6));
      EXPECT_EQ(console.stepsLeft(), 0u);
    }
  }
}

TEST_F(LongScanTest, AScanThatRunsToItsEndGivesTheSameAnswerAndKeepsTheKeysTypedMeanwhile) {
  for (const Command& command : Commands()) {
    SCOPED_TRACE(command.name);
    viewer.searchOptions() = SearchDialogOptions{};
    // With the clock standing still the line never shows and the input is not looked at:
    // Down comes after the command.
    console.SetWorkPerClockReadMs(0);
    command.prepare(*this);
    command.start(*this);
    Keys({key::kDown});
    const std::size_t plain = Look();
    const std::size_t plainNumber = LookAtNumber();
    ViewFileWith(BigText());
    // With it: the progress line shows, and Down is typed while the scan runs.
    console.SetWorkPerClockReadMs(kWorkMs);
    viewer.searchOptions() = SearchDialogOptions{};
    command.prepare(*this);
    command.start(*this);
    const std::size_t busy = console.LookWhileBusy(700);
    console.KeyWhileBusy(key::kDown);
    const std::size_t watched = Look();
    const std::size_t watchedNumber = LookAtNumber();
    ViewFileWith(BigText());

    ASSERT_TRUE(ProgressOn(Seen(busy), command.progress).has_value());
    EXPECT_TRUE(SameScreen(Seen(watched), Seen(plain)));
    const std::string next = std::to_string(command.topAtTheEnd + 1);
    EXPECT_EQ(Number(Seen(plainNumber)), Padded(next, 6));
    EXPECT_EQ(Number(Seen(watchedNumber)), Padded(next, 6));
  }
}

}  // namespace
}  // namespace vk::viewer::test
