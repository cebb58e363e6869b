// The lines of the text display. A line runs from its first byte up to, not including, the next
// CR; an LF directly after the CR belongs to the line break, a lone LF does not end a line. Line
// starts are found by scanning for CR from a known place, and line numbers are carried along:
// the first line, the last place the viewer asked about and, once found, the last line are
// known, and the number of any other line is counted from the nearest of them.
#pragma once

#include <cstdint>
#include <optional>

#include "viewer/byte_scan.h"
#include "viewer/page_cache.h"
#include "viewer/scan_watch.h"
#include "viewer/viewed_file.h"

namespace vk::viewer {

constexpr uint8_t kCr = 0x0D;
constexpr uint8_t kLf = 0x0A;

// A line: the offset of its first byte and its number, counted from 1.
struct LinePlace {
  uint64_t start = 0;
  uint64_t number = 1;
  friend bool operator==(const LinePlace&, const LinePlace&) = default;
};

class TextLines {
 public:
  TextLines(ViewedFile& file, PageCache& pages)
      : file_(file), pages_(pages), cr_(file, pages, kCr) {}

  uint64_t size() const { return file_.size(); }

  // The start of the line after the one that starts at `start`; the file size for the last line.
  uint64_t NextStart(uint64_t start);
  // The start of the line that holds the byte at `offset` (a CR and its LF belong to the line
  // they end).
  uint64_t StartOf(uint64_t offset);

  // The line `count` lines after `from`, or the last line when there are fewer.
  LinePlace Ahead(LinePlace from, uint64_t count);
  // The line `count` lines before `from`, or the first line when there are fewer.
  LinePlace Back(LinePlace from, uint64_t count);
  // The last line of the file.
  LinePlace Last();
  // The last line, when a scan that ran whole has found it already.
  std::optional<LinePlace> lastKnown() const { return last_; }
  // The line that holds the byte at `offset`, with its number.
  LinePlace Holding(uint64_t offset);

  // Forgets what was known of the file (another file is opened).
  void Reset() {
    known_ = LinePlace{};
    last_.reset();
    cr_.TakeReadFailure();
  }

  // A place whose number is right (the viewer's top line), to count other numbers from.
  void Remember(LinePlace place) { known_ = place; }

  // The watch the far scans ask (byte_scan.h). What a stopped scan found is not kept: the last
  // line is only known once a scan to the end ran whole.
  void SetWatch(ScanWatch* watch) { cr_.SetWatch(watch); }

  // Whether reading failed since the last call; the flag is cleared.
  bool TakeReadFailure();

 private:
  // The start of the line after the break whose CR is at `cr`.
  uint64_t AfterBreak(uint64_t cr);
  // Whether the file ends with a line break.
  bool EndsWithBreak();
  LinePlace Nearest(uint64_t offset) const;

  ViewedFile& file_;
  PageCache& pages_;
  ByteScan cr_;
  LinePlace known_;
  std::optional<LinePlace> last_;
};

}  // namespace vk::viewer
