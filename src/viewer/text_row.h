// One line of the text display. Walking the line's bytes with a column counter from 1: a TAB
// with tab expansion on moves to the next tab stop (columns 1, 9, 17, …) over blanks, Ctrl-Z is
// a blank, every other byte is its code-page glyph (00–1F included), reduced to its low 7 bits
// while 7-bit display is on. The line ends before its CR, or at the end of the file. CR, TAB
// and Ctrl-Z are told by the whole byte: 7-bit display changes only the glyph shown, so that
// 89 hex shows the glyph of 09 hex and moves one column, and 8D hex ends no line.
#pragma once

#include <cstdint>
#include <string>

#include "viewer/page_cache.h"

namespace vk::viewer {

constexpr int kMaxColumnOffset = 999;

struct TextDisplay {
  bool tabs = true;
  bool sevenBit = false;
};

// Columns h+1 … h+width of the line that starts at `start`, blanks after its end.
std::string TextRow(PageCache& pages, uint64_t start, int h, int width, TextDisplay display);

// How many columns the line takes, counted no further than `limit`.
int LineColumns(PageCache& pages, uint64_t start, int limit, TextDisplay display);

// The first and last column the bytes [from, from + length) of the line take. Columns beyond
// `limit` are not counted: a span that reaches past it comes back as limit + 1.
struct ColumnSpan {
  int first = 1;
  int last = 1;
};
ColumnSpan ColumnsOf(PageCache& pages, uint64_t start, uint64_t from, uint64_t length, int limit,
                     TextDisplay display);

}  // namespace vk::viewer
