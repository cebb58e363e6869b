// The vertical slider: in text display it stands by the top line's number against the file's
// lines, whatever their lengths, and on the last window-full at the end of the track; a drag or a
// click on the track shows the line its cell stands for. In hexadecimal display it stands by
// the top row. Until the lines are counted it goes by the byte offset, and the count gives way
// to the keys.
#include <functional>
#include <string>
#include <vector>

#include "viewer_fixture.h"

namespace vk::viewer::test {
namespace {

using host::TextAt;

// The track of the standard window at 25 rows: rows 6 … 20 of column 75 (15 cells), between
// the arrows on rows 5 and 21. The text area has 17 rows.
constexpr int kBarColumn = 75;
constexpr int kTrackTop = 6;
constexpr int kTrackBottom = 20;

int SliderCell(const pc::Video& v) {
  for (int row = kTrackTop; row <= kTrackBottom; ++row)
    if (TextAt(v, row, kBarColumn, 1) == "↕") return row - kTrackTop;
  return -1;
}

int TrackRow(int cell) {
  return kTrackTop + cell;
}

struct SliderTest : ViewerTest {};

struct Step {
  const char* what;
  std::function<void(SliderTest&)> act;
  int top;   // the top line's (or row's) number after it
  int cell;  // the slider's cell (0 … 14)
};

std::function<void(SliderTest&)> Press(std::initializer_list<pc::KeyCode> keys) {
  const std::vector<pc::KeyCode> list(keys);
  return [list](SliderTest& t) {
    for (const pc::KeyCode k : list) t.console.Key(k);
  };
}

std::function<void(SliderTest&)> LineNumber(std::string number) {
  return [number](SliderTest& t) { t.GoToLine(number); };
}

// A first line of 5,000 bytes and 60 short lines: 61 lines, the last window-full from line 45,
// so that the top lines 1 … 45 share the 15 cells (line n on cell ⌊(n − 1) × 14 ÷ 44⌋).
std::string LongFirstLine() {
  return std::string(5000, 'X') + "\r\n" + NumberedLines(60);
}

TEST_F(SliderTest, TheSliderStandsByTheTopLineAndReachesTheEndOnTheLastWindowFull) {
  std::string loneBreaks;  // 40 lines ended by a CR alone, each with a lone LF, the last unended
  for (int i = 1; i <= 40; ++i) loneBreaks += "Z" + std::to_string(i) + "\n" + (i < 40 ? "\r" : "");
  const struct {
    const char* name;
    std::string content;
    std::vector<Step> steps;
  } cases[] = {
      {"a first line of 5,000 bytes",
       LongFirstLine(),
       {
           {"opened", Press({}), 1, 0},
           // By the byte offset line 2 would stand on cell 12.
           {"Down", Press({key::kDown}), 2, 0},
           {"line 23", LineNumber("23"), 23, 7},
           {"End", Press({key::kCtrlPgDn}), 45, 14},
           {"Up", Press({key::kUp}), 44, 13},
           {"the slider dragged to cell 7",
            [](SliderTest& t) { t.Drag(TrackRow(13), kBarColumn, TrackRow(7), kBarColumn); }, 23,
            7},
           // Cell 12 begins at line 1 + ⌈12 × 44 ÷ 14⌉.
           {"a click on cell 12", [](SliderTest& t) { t.Click(TrackRow(12), kBarColumn); }, 39, 12},
           {"a click on the last cell", [](SliderTest& t) { t.Click(TrackRow(14), kBarColumn); },
            45, 14},
           {"the slider dragged above the track",
            [](SliderTest& t) { t.Drag(TrackRow(14), kBarColumn, 3, kBarColumn); }, 1, 0},
       }},
      {"a line of 20,000 bytes in the middle",
       NumberedLines(30) + std::string(20000, 'Y') + "\r\n" + NumberedLines(30),
       {
           {"the long line", LineNumber("31"), 31, 9},
           // By the byte offset the line after it would stand on cell 13.
           {"Down", Press({key::kDown}), 32, 9},
           {"End", Press({key::kCtrlPgDn}), 45, 14},
       }},
      // 40 lines: the lone LFs and the missing last break add none. Going to a line (unlike
      // End) does not scan to the end: the slider has the lines from the count.
      {"CR alone, lone LFs, no break at the end",
       loneBreaks,
       {
           {"the last window-full", LineNumber("24"), 24, 14},
           {"line 8", LineNumber("8"), 8, 4},
       }},
      // 65,537 bytes in 40 lines: the last CR is the last byte the first stretch of the count
      // takes, its LF comes in the second.
      {"a final CR LF split between two stretches of the count",
       NumberedLines(39) + std::string(65535 - 390, 'W') + "\r\n",
       {
           {"line 23", LineNumber("23"), 23, 13},
           {"the last window-full", LineNumber("24"), 24, 14},
       }},
      // 5,602 bytes in 351 rows of 16: the last window-full from row 335.
      {"the first file in hexadecimal display",
       LongFirstLine(),
       {
           {"Alt H", Press({key::kAltH}), 1, 0},
           {"row 168", LineNumber("168"), 168, 7},
           {"End", Press({key::kCtrlPgDn}), 335, 14},
           {"a click on cell 3", [](SliderTest& t) { t.Click(TrackRow(3), kBarColumn); }, 73, 3},
       }},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    std::vector<std::size_t> looks;
    for (const Step& step : k.steps) {
      step.act(*this);
      looks.push_back(LookAtNumber());
    }
    ViewFileWith(k.content);
    for (std::size_t i = 0; i < k.steps.size(); ++i) {
      SCOPED_TRACE(k.steps[i].what);
      const pc::Video& v = Seen(looks[i]);
      EXPECT_EQ(Number(v), Padded(std::to_string(k.steps[i].top), 6));
      EXPECT_EQ(SliderCell(v), k.steps[i].cell);
    }
    EXPECT_EQ(console.stepsLeft(), 0u);
  }
}

TEST_F(SliderTest, TheCountGivesWayToKeysAndTheSliderGoesByTheBytesUntilItIsDone) {
  // 200,602 bytes: four stretches of the count, the input looked at after each.
  const std::string content = std::string(200000, 'X') + "\r\n" + NumberedLines(60);
  console.KeyWhileBusy(key::kDown);                       // taken after the first stretch
  const std::size_t counting = console.LookWhileBusy(0);  // after the second
  const std::size_t counted = Look();
  ViewFileWith(content);
  // The top line's first byte, 200,002, of 200,601 puts the slider on cell 13.
  EXPECT_EQ(AreaRow(Seen(counting), 1), Padded("LINE0001"));
  EXPECT_EQ(SliderCell(Seen(counting)), 13);
  // The count went on without a key: line 2 of the top lines 1 … 45.
  EXPECT_EQ(AreaRow(Seen(counted), 1), Padded("LINE0001"));
  EXPECT_EQ(SliderCell(Seen(counted)), 0);
}

}  // namespace
}  // namespace vk::viewer::test
