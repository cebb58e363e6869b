// A terminal for the host tests, just enough of an xterm to replay what the consoles send:
// cursor addressing and relative moves, carriage return and line feed, clearing, SGR
// (remembered as the raw parameter text) and UTF-8 text.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "codepage/cp437.h"

namespace vk::host {

// Replays a console's output into a grid of cells so that a test can look at the resulting screen.
// Feed splits the bytes into escape sequences, carriage returns, line feeds and UTF-8 text,
// handing the first to Csi and line feeds to LineFeed. They share the cursor and the current sgr
// text, which is stored with each glyph written. Parsing starts afresh in every Feed call, so a
// sequence must arrive whole.
struct MiniTerminal {
  struct Cell {
    char32_t glyph = U' ';
    std::string sgr;
  };
  int rows, cols;
  std::vector<Cell> cells;
  int row = 0, col = 0;
  std::string sgr;
  bool cursorVisible = true;

  MiniTerminal(int r, int c) : rows(r), cols(c), cells(static_cast<size_t>(r * c)) {}

  void Feed(const std::string& bytes) {
    for (size_t i = 0; i < bytes.size();) {
      auto b = static_cast<unsigned char>(bytes[i]);
      if (b == 0x1b && i + 1 < bytes.size() && bytes[i + 1] == '(') {
        i += 3;
      } else if (b == 0x1b && i + 1 < bytes.size() && bytes[i + 1] == '[') {
        // The first byte from 0x40 to 0x7e ends the sequence: ESC [ 5;10H gives the parameters
        // "5;10" and the final 'H'.
        size_t j = i + 2;
        while (j < bytes.size() && (bytes[j] < 0x40 || bytes[j] > 0x7e)) ++j;
        Csi(bytes.substr(i + 2, j - i - 2), bytes[j]);
        i = j + 1;
      } else if (b == '\r') {
        col = 0;
        ++i;
      } else if (b == '\n') {
        LineFeed();
        ++i;
      } else {
        char32_t cp = b;
        int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
        // The mask strips the length bits of the lead byte: E2 82 AC gives 2, then 0x82, then
        // U+20AC.
        if (extra > 0) cp = b & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) cp = cp << 6 | (bytes[i + k] & 0x3F);
        i += extra + 1;
        if (row < rows && col < cols) cells[static_cast<size_t>(row * cols + col)] = {cp, sgr};
        ++col;
      }
    }
  }
  void Csi(const std::string& params, char final) {
    if (final == 'H') {
      // sscanf leaves missing numbers at 1, so a bare H goes to row 0, column 0.
      int r = 1, c = 1;
      std::sscanf(params.c_str(), "%d;%d", &r, &c);
      row = r - 1;
      col = c - 1;
    } else if (final == 'A' || final == 'C') {
      int n = 1;
      std::sscanf(params.c_str(), "%d", &n);
      if (final == 'A') row = row > n ? row - n : 0;
      if (final == 'C') col = col + n < cols ? col + n : cols - 1;
    } else if (final == 'J') {
      for (Cell& cell : cells) cell = Cell{};
    } else if (final == 'm') {
      // Parameters pile up until an empty one clears them: 1 and then 31 read "[1][31]".
      sgr = params.empty() ? std::string() : sgr + "[" + params + "]";
    } else if (params == "?25") {
      cursorVisible = final == 'h';
    }
  }
  // At the bottom the screen scrolls up.
  void LineFeed() {
    if (row + 1 < rows) {
      ++row;
      return;
    }
    // Dropping the top row moves the others up, and the resize adds a blank one at the bottom.
    cells.erase(cells.begin(), cells.begin() + cols);
    cells.resize(static_cast<size_t>(rows * cols));
  }
  std::string Row(int r) const {
    std::string out;
    for (int c = 0; c < cols; ++c)
      codepage::AppendUtf8(out, cells[static_cast<size_t>(r * cols + c)].glyph);
    return out;
  }
  const std::string& SgrAt(int r, int c) const {
    return cells[static_cast<size_t>(r * cols + c)].sgr;
  }
};

}  // namespace vk::host
