#include "toolkit/screen.h"

namespace vk::tk {

Screen::Screen(pc::Pc& pc) : pc_(pc) {}

int Screen::Rows() const {
  return pc_.video().rows();
}
int Screen::Columns() const {
  return pc_.video().columns();
}
bool Screen::IsColor() const {
  return !pc_.video().IsMonochrome();
}

void Screen::PutCell(int row, int col, pc::Cell cell) {
  if (target_ != nullptr) {
    target_->Put(row, col, cell);
  } else {
    pc_.video().Put(row - 1, col - 1, cell);
  }
}

void Screen::PutCells(int row, int col, const pc::Cell* cells, int count) {
  if (target_ != nullptr) {
    for (int i = 0; i < count; ++i) target_->Put(row, col + i, cells[i]);
  } else {
    pc_.video().PutSpan(row - 1, col - 1, cells, count);
  }
}

pc::Cell Screen::CellAt(int row, int col) const {
  if (target_ != nullptr) return target_->At(row, col);
  return pc_.video().At(row - 1, col - 1);
}

void Screen::WriteAt(std::string_view text, int row, int col, uint8_t attr) {
  for (char c : text) PutCell(row, col++, pc::Cell{static_cast<uint8_t>(c), attr});
}

void Screen::WriteRepeated(uint8_t ch, int count, int row, int col, uint8_t attr) {
  for (int i = 0; i < count; ++i) PutCell(row, col + i, pc::Cell{ch, attr});
}

void Screen::WriteToggled(std::string_view text, int row, int col,
                          const std::array<uint8_t, 4>& attrs) {
  int state = 0;
  for (char c : text) {
    auto ch = static_cast<uint8_t>(c);
    if (ch >= 1 && ch <= 3) {
      state = state == ch ? 0 : ch;
      continue;
    }
    PutCell(row, col++, pc::Cell{ch, attrs[static_cast<size_t>(state)]});
  }
}

std::string Screen::ReadChars(int row, int col, int count) const {
  std::string out;
  out.reserve(static_cast<size_t>(count > 0 ? count : 0));
  for (int i = 0; i < count; ++i) out.push_back(static_cast<char>(CellAt(row, col + i).ch));
  return out;
}

void Screen::SetWindow(int left, int top, int right, int bottom) {
  pc_.video().SetWindow(pc::Video::Window{top - 1, left - 1, bottom - 1, right - 1});
}

void Screen::ClearWindow() {
  const auto& w = pc_.video().window();
  pc_.video().Fill(w.top, w.left, w.bottom, w.right, pc::Cell{' ', TextAttr()});
  pc_.video().SetCursor(w.top, w.left);
}

void Screen::GotoXY(int col, int row) {
  pc_.video().SetCursor(row - 1, col - 1);
}
void Screen::HideCursor() {
  pc_.video().SetCursorShape(pc::CursorShape::kHidden);
}
void Screen::NormalCursor() {
  pc_.video().SetCursorShape(pc::CursorShape::kNormal);
}

void Screen::SetMode(int mode) {
  pc_.video().SetMode(mode);
  Redetect();
}

void Screen::Redetect() {
  ResetWindow();
  ConfineMouseToScreen();
}

void Screen::FlushKeys() {
  while (pc_.KeyAvailable()) pc_.ReadKey();
}

void Screen::Bell() {
  pc_.Sound(800);
  pc_.Delay(50);
  pc_.NoSound();
}

void Screen::ShowMouse() {
  if (MousePresent()) pc_.mouse().Show();
}

void Screen::HideMouse() {
  if (MousePresent()) pc_.mouse().Hide();
}

void Screen::ConfineMouseToScreen() {
  pc_.mouse().Confine(0, 0, Rows() - 1, Columns() - 1);
}

bool Screen::MouseButtonDown() {
  pc_.PollInput();
  return pc_.mouse().AnyButtonDown();
}

}  // namespace vk::tk
