#include "pc/video.h"

#include <algorithm>
#include <cstring>

namespace vk::pc {

const char* AdapterName(Adapter adapter) {
  switch (adapter) {
    case Adapter::kMda:
      return "mono";
    case Adapter::kCga:
      return "cga";
    case Adapter::kEga:
      return "ega";
    case Adapter::kVga:
      return "vga";
  }
  return "?";
}

Video::Video(Adapter adapter)
    : adapter_(adapter),
      mode_(adapter == Adapter::kMda ? kModeMono80 : kModeColor80),
      cells_(static_cast<size_t>(kMaxRows) * kColumns) {
  SetMode(mode_);
}

int Video::BiosCharHeight() const {
  switch (adapter_) {
    case Adapter::kVga:
      return 16;
    case Adapter::kEga:
      return 14;
    case Adapter::kMda:
      return 14;
    case Adapter::kCga:
      return 8;
  }
  return 16;
}

void Video::SetMode(int mode) {
  mode_ = adapter_ == Adapter::kMda ? kModeMono80 : mode;
  rows_ = 25;
  std::fill(cells_.begin(), cells_.end(), Cell{' ', 0x07});
  cursorRow_ = 0;
  cursorCol_ = 0;
  cursorShape_ = CursorShape::kNormal;
  blink_ = true;
  window_ = Window{0, 0, rows_ - 1, kColumns - 1};
  userFont_ = false;
  charHeight_ = BiosCharHeight();
  ++fontGeneration_;
  Touch();
}

Cell Video::At(int row, int col) const {
  if (row < 0 || row >= rows_ || col < 0 || col >= kColumns) return Cell{' ', 0x07};
  return cells_[static_cast<size_t>(row) * kColumns + col];
}

void Video::Put(int row, int col, Cell cell) {
  if (row < 0 || row >= rows_ || col < 0 || col >= kColumns) return;
  Cell& target = cells_[static_cast<size_t>(row) * kColumns + col];
  if (target == cell) return;
  target = cell;
  Touch();
}

void Video::PutSpan(int row, int col, const Cell* cells, int count) {
  if (row < 0 || row >= rows_) return;
  if (col < 0) {
    cells -= col;
    count += col;
    col = 0;
  }
  count = std::min(count, kColumns - col);
  if (count <= 0) return;
  std::copy_n(cells, count, cells_.begin() + static_cast<std::ptrdiff_t>(row) * kColumns + col);
  Touch();
}

void Video::Fill(int top, int left, int bottom, int right, Cell cell) {
  top = std::max(top, 0);
  left = std::max(left, 0);
  bottom = std::min(bottom, rows_ - 1);
  right = std::min(right, kColumns - 1);
  for (int r = top; r <= bottom; ++r)
    for (int c = left; c <= right; ++c) cells_[static_cast<size_t>(r) * kColumns + c] = cell;
  Touch();
}

void Video::ScrollUp(int top, int left, int bottom, int right, int lines, uint8_t attr) {
  top = std::max(top, 0);
  left = std::max(left, 0);
  bottom = std::min(bottom, rows_ - 1);
  right = std::min(right, kColumns - 1);
  if (top > bottom || left > right) return;
  int height = bottom - top + 1;
  if (lines <= 0 || lines >= height) {
    Fill(top, left, bottom, right, Cell{' ', attr});
    return;
  }
  for (int r = top; r <= bottom - lines; ++r)
    for (int c = left; c <= right; ++c)
      cells_[static_cast<size_t>(r) * kColumns + c] =
          cells_[static_cast<size_t>(r + lines) * kColumns + c];
  Fill(bottom - lines + 1, left, bottom, right, Cell{' ', attr});
}

void Video::SetCursor(int row, int col) {
  row = std::clamp(row, 0, rows_ - 1);
  col = std::clamp(col, 0, kColumns - 1);
  if (row == cursorRow_ && col == cursorCol_) return;
  cursorRow_ = row;
  cursorCol_ = col;
  Touch();
}

void Video::SetCursorShape(CursorShape shape) {
  if (shape == cursorShape_) return;
  cursorShape_ = shape;
  Touch();
}

void Video::SetBlink(bool on) {
  if (on == blink_) return;
  blink_ = on;
  Touch();
}

void Video::SetWindow(Window window) {
  window.top = std::clamp(window.top, 0, rows_ - 1);
  window.bottom = std::clamp(window.bottom, window.top, rows_ - 1);
  window.left = std::clamp(window.left, 0, kColumns - 1);
  window.right = std::clamp(window.right, window.left, kColumns - 1);
  window_ = window;
}

void Video::Teletype(std::string_view text) {
  int row = std::clamp(cursorRow_, window_.top, window_.bottom);
  int col = std::clamp(cursorCol_, window_.left, window_.right);
  auto newline = [&] {
    if (row < window_.bottom) {
      ++row;
    } else {
      ScrollUp(window_.top, window_.left, window_.bottom, window_.right, 1, textAttr_);
    }
  };
  for (char raw : text) {
    auto ch = static_cast<uint8_t>(raw);
    switch (ch) {
      case '\r':
        col = window_.left;
        break;
      case '\n':
        newline();
        break;
      case 0x08:
        if (col > window_.left) --col;
        break;
      case 0x07:
        ++bells_;
        break;
      default:
        Put(row, col, Cell{ch, textAttr_});
        if (col < window_.right) {
          ++col;
        } else {
          col = window_.left;
          newline();
        }
    }
  }
  SetCursor(row, col);
}

bool Video::LoadUserFont(uint8_t /*block*/, uint8_t height, uint16_t count, uint16_t first,
                         bool recalcRows, const uint8_t* glyphs) {
  if (!CanLoadFonts() || height == 0 || height > kGlyphBytes || glyphs == nullptr) return false;
  for (int i = 0; i < count && first + i < 256; ++i) {
    uint8_t* target = &glyphs_[static_cast<size_t>(first + i) * kGlyphBytes];
    std::memset(target, 0, kGlyphBytes);
    std::memcpy(target, glyphs + static_cast<size_t>(i) * height, height);
  }
  userFont_ = true;
  charHeight_ = height;
  ++fontGeneration_;
  if (recalcRows) {
    int scanLines = adapter_ == Adapter::kVga ? 400 : 350;
    rows_ = std::clamp(scanLines / height, 1, kMaxRows);
    window_ = Window{0, 0, rows_ - 1, kColumns - 1};
    if (cursorRow_ >= rows_) cursorRow_ = rows_ - 1;
  }
  Touch();
  return true;
}

}  // namespace vk::pc
