// Where the browser stands: the rows of either display, scrolling, the jumps and going to a
// line. In hexadecimal display a row stands for a line: its start is a multiple of the bytes per
// row and its number counts rows from 1.
#include <algorithm>
#include <charconv>

#include "codepage/cp437.h"
#include "viewer/browser.h"
#include "viewer/hex_row.h"

namespace vk::viewer {

namespace {

// A line number as typed: digits, blanks around them allowed; 0 for anything else.
uint64_t LineNumberOf(const std::string& answer) {
  const std::size_t first = answer.find_first_not_of(' ');
  if (first == std::string::npos) return 0;
  const std::size_t last = answer.find_last_not_of(' ');
  uint64_t number = 0;
  const char* begin = answer.data() + first;
  const char* end = answer.data() + last + 1;
  const auto [stop, error] = std::from_chars(begin, end, number);
  if (error != std::errc{} || stop != end) return 0;
  return number;
}

}  // namespace

int Browser::BytesPerRow() const {
  return HexBytesPerRow(AreaWidth(), file_.size());
}

LinePlace Browser::RowHolding(uint64_t offset) {
  if (!hex_) return lines_.Holding(offset);
  const uint64_t n = static_cast<uint64_t>(BytesPerRow());
  const uint64_t row = std::min(offset, file_.size() - 1) / n;
  return LinePlace{row * n, row + 1};
}

LinePlace Browser::LastRow() {
  if (!hex_) return lines_.Last();
  return RowHolding(file_.size() - 1);
}

LinePlace Browser::Ahead(LinePlace from, uint64_t count) {
  if (!hex_) return lines_.Ahead(from, count);
  const LinePlace last = LastRow();
  if (last.number - from.number <= count) return last;
  const uint64_t n = static_cast<uint64_t>(BytesPerRow());
  return LinePlace{from.start + count * n, from.number + count};
}

LinePlace Browser::Back(LinePlace from, uint64_t count) {
  if (!hex_) return lines_.Back(from, count);
  if (from.number - 1 <= count) return LinePlace{};
  const uint64_t n = static_cast<uint64_t>(BytesPerRow());
  return LinePlace{from.start - count * n, from.number - count};
}

uint64_t Browser::RowAfter(uint64_t start) {
  if (!hex_) return lines_.NextStart(start);
  return std::min(start + static_cast<uint64_t>(BytesPerRow()), file_.size());
}

void Browser::SetTop(LinePlace top) {
  if (top != top_) rowsValid_ = false;
  top_ = top;
  if (!hex_) lines_.Remember(top_);
}

void Browser::SetColumnOffset(int h) {
  h_ = std::clamp(h, 0, kMaxColumnOffset);
}

void Browser::ScrollRows(int64_t rows) {
  if (rows > 0) SetTop(Ahead(top_, static_cast<uint64_t>(rows)));
  if (rows < 0) SetTop(Back(top_, static_cast<uint64_t>(-rows)));
}

// The last window-full: the last line at the bottom.
void Browser::GoToEnd() {
  Watched(
      [this] { SetTop(Back(LastRow(), static_cast<uint64_t>(std::max(AreaHeight() - 1, 0)))); });
}

void Browser::JumpTo(uint64_t offset) {
  SetTop(RowHolding(offset));
}

void Browser::GoTo(uint64_t number) {
  if (number > top_.number) {
    SetTop(Ahead(top_, number - top_.number));
  } else if (number < top_.number) {
    // From the top of the file or back from here, whichever is nearer.
    if (number - 1 < top_.number - number) {
      SetTop(Ahead(LinePlace{}, number - 1));
    } else {
      SetTop(Back(top_, top_.number - number));
    }
  }
}

void Browser::GoToLine() {
  std::string answer = std::to_string(top_.number);
  // A number longer than the field is shown whole: the field grows with it.
  const int field = std::max(kLineNumberField, static_cast<int>(answer.size()));
  for (;;) {
    if (!hooks_.prompt || !hooks_.prompt(prompt_code::kLineNumber, "Zeilennummer: ", field, answer))
      return;
    const uint64_t number = LineNumberOf(answer);
    if (number > 0) {
      Watched([this, number] { GoTo(number); });
      return;
    }
    Error("Unzulässige Zahl"_cp);
  }
}

void Browser::ShowLongestLineEnd() {
  UpdateRowStarts();
  const int width = AreaWidth();
  int needed = 0;
  for (const uint64_t start : rowStarts_) {
    const int room = width - (MarkerAt(start) ? 1 : 0);
    const int columns = hex_ ? HexRowLength(BytesPerRow())
                             : LineColumns(pages_, start, kMaxColumnOffset + room, display_);
    needed = std::max(needed, columns - room);
  }
  if (needed > 0) SetColumnOffset(needed);
}

void Browser::SwitchDisplay() {
  const uint64_t byte = top_.start;
  hex_ = !hex_;
  markers_ = {};
  blockBegin_ = blockEnd_ = 0;
  highlight_.reset();
  rowsValid_ = false;
  top_ = RowHolding(byte);
  if (!hex_) lines_.Remember(top_);
}

}  // namespace vk::viewer

namespace vk::viewer {

void Browser::ToggleHex() {
  SwitchDisplay();
  Draw();
}

}  // namespace vk::viewer
