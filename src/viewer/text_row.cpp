#include "viewer/text_row.h"

#include <algorithm>

#include "viewer/text_lines.h"

namespace vk::viewer {

namespace {

constexpr uint8_t kTab = 0x09;
constexpr uint8_t kCtrlZ = 0x1A;
constexpr int kTabWidth = 8;

// Goes through a line byte by byte, keeping the column each byte starts in and the column after
// it; stops at the line's CR, at the end of the file, or when `visit` says so.
template <typename Visit>
void WalkLine(PageCache& pages, uint64_t start, TextDisplay display, Visit visit) {
  int column = 1;
  uint64_t at = start;
  for (;;) {
    const std::span<const uint8_t> bytes = pages.At(at);
    if (bytes.empty()) return;
    for (const uint8_t byte : bytes) {
      if (byte == kCr) return;
      const int next = display.tabs && byte == kTab ? ((column - 1) / kTabWidth + 1) * kTabWidth + 1
                                                    : column + 1;
      if (!visit(at, byte, column, next)) return;
      column = next;
      ++at;
    }
  }
}

uint8_t Glyph(uint8_t byte, TextDisplay display) {
  if (display.tabs && byte == kTab) return ' ';
  if (byte == kCtrlZ) return ' ';
  return display.sevenBit ? static_cast<uint8_t>(byte & 0x7F) : byte;
}

}  // namespace

std::string TextRow(PageCache& pages, uint64_t start, int h, int width, TextDisplay display) {
  std::string row(static_cast<std::size_t>(std::max(width, 0)), ' ');
  const int lastShown = h + width;
  WalkLine(pages, start, display, [&](uint64_t, uint8_t byte, int column, int next) {
    const char glyph = static_cast<char>(Glyph(byte, display));
    for (int c = std::max(column, h + 1); c < next && c <= lastShown; ++c)
      row[static_cast<std::size_t>(c - h - 1)] = glyph;
    return next <= lastShown;
  });
  return row;
}

int LineColumns(PageCache& pages, uint64_t start, int limit, TextDisplay display) {
  int columns = 0;
  WalkLine(pages, start, display, [&](uint64_t, uint8_t, int, int next) {
    columns = std::min(next - 1, limit);
    return next <= limit;
  });
  return columns;
}

ColumnSpan ColumnsOf(PageCache& pages, uint64_t start, uint64_t from, uint64_t length, int limit,
                     TextDisplay display) {
  ColumnSpan span{limit + 1, limit + 1};
  const uint64_t end = from + length;
  WalkLine(pages, start, display, [&](uint64_t at, uint8_t, int column, int next) {
    if (at == from) span.first = std::min(column, limit + 1);
    if (at + 1 == end) span.last = std::min(next - 1, limit + 1);
    return at + 1 < end && column <= limit;
  });
  return span;
}

}  // namespace vk::viewer
