// Search and search again. The option letters: U ignores case, B searches backward, G searches
// the whole file (from its beginning, or back from its end) and counts only when the search was
// started through the prompts. Search again goes on from the line after the top line (forward)
// or from the top line's start (backward); a match's line becomes the top line, highlighted. A
// search stopped by Esc or a click says nothing and leaves the view as it was.
#include <algorithm>

#include "codepage/cp437.h"
#include "viewer/browser.h"
#include "viewer/hex_row.h"
#include "viewer/text_search.h"

namespace vk::viewer {

namespace {

struct Options {
  bool ignoreCase = false;
  bool backward = false;
  bool wholeFile = false;
};

Options OptionsOf(std::string_view letters) {
  Options options;
  for (const char c : letters) {
    switch (codepage::UpperCp437(static_cast<uint8_t>(c))) {
      case 'U':
        options.ignoreCase = true;
        break;
      case 'B':
        options.backward = true;
        break;
      case 'G':
        options.wholeFile = true;
        break;
      default:
        break;  // other letters mean nothing here
    }
  }
  return options;
}

}  // namespace

void Browser::Search(bool fromDialog) {
  if (fromDialog) {
    if (!hooks_.prompt ||
        !hooks_.prompt(prompt_code::kSearchString, "Suchstring: ", kSearchStringMax, search_))
      return;
    search_ = search_.substr(0, kSearchStringMax);
    if (search_.empty()) return;
    if (!hooks_.prompt(prompt_code::kOptions, "Optionen: ", kOptionLettersMax, options_)) return;
    options_ = options_.substr(0, kOptionLettersMax);
  }
  if (search_.empty()) return;
  const Options options = OptionsOf(options_);
  std::optional<uint64_t> at;
  bool readFailed = false;
  const bool whole = Watched([&] {
    highlight_.reset();
    uint64_t from = 0;
    if (options.wholeFile && fromDialog) {
      from = options.backward ? file_.size() : 0;
    } else {
      from = options.backward ? top_.start : RowAfter(top_.start);
    }
    TextSearch search(search_, options.ignoreCase, &progress_);
    at = options.backward ? search.Backward(file_, from) : search.Forward(file_, from);
    readFailed = search.readFailed();
    if (at) ShowMatch(*at, search_.size());
  });
  if (!whole || at) return;
  Draw();
  Error(readFailed ? "Fehler beim Lesen der Datei" : "Suchstring nicht gefunden");
}

void Browser::ShowMatch(uint64_t at, uint64_t length) {
  SetTop(RowHolding(at));
  highlight_ = top_.start;
  const int width = AreaWidth() - (MarkerAt(top_.start) ? 1 : 0);
  if (hex_) {
    const int rowLength = HexRowLength(BytesPerRow());
    SetColumnOffset(width < rowLength ? rowLength - width : 0);
    return;
  }
  // Screen columns count the expanded TABs; the offset never goes past its largest value.
  const ColumnSpan columns =
      ColumnsOf(pages_, top_.start, at, length, kMaxColumnOffset + width + 1, display_);
  if (columns.first <= h_) {
    SetColumnOffset(columns.first - 1);
  } else if (columns.last > h_ + width) {
    SetColumnOffset(columns.last - width);
  }
}

}  // namespace vk::viewer
