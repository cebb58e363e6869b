// Reading the PC's screen as text: rows as UTF-8 glyphs, single cells, a whole-screen dump.
// Rows and columns here count from 1, as the program's screen services do.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "pc/video.h"

namespace vk::host {

// All 80 columns of a row as UTF-8 glyphs (trailing blanks kept). An unknown row reads as blanks.
std::string RowText(const pc::Video& video, int row);

// `count` cells of a row from `col` on, as UTF-8 glyphs.
std::string TextAt(const pc::Video& video, int row, int col, int count);

// True when some row shows the UTF-8 text.
bool ScreenContains(const pc::Video& video, std::string_view utf8);

// Every row numbered, trailing blanks trimmed, followed by the cursor's position and shape.
std::string ScreenDump(const pc::Video& video);

uint8_t AttrAt(const pc::Video& video, int row, int col);
uint8_t CharAt(const pc::Video& video, int row, int col);

// The rows of the screen as plain UTF-8 text, for a file: the rows above the cursor's and the
// rows down to the last one with text, trailing blanks trimmed, each ended by a newline. A
// cursor row with nothing on it adds no line, so the exit text is one line.
std::string PlainScreenText(const pc::Video& video);

}  // namespace vk::host
