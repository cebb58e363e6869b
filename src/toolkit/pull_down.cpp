#include "toolkit/pull_down.h"

#include "toolkit/screen.h"

namespace vk::tk {

namespace {
constexpr uint8_t kSeparatorLeft = 0xC7;   // ╟
constexpr uint8_t kSeparatorLine = 0xC4;   // ─
constexpr uint8_t kSeparatorRight = 0xB6;  // ╢
}  // namespace

void DrawMenuItem(Screen& screen, const ColorSet& colors, const MenuItem& item, int row, int col,
                  int width, bool highlighted) {
  uint8_t attr =
      colors.Attr(highlighted ? ColorSet::kSelectedListItem : ColorSet::kWindowText, screen);
  uint8_t hot =
      colors.Attr(highlighted ? ColorSet::kHighlight : ColorSet::kHighlightedListItem, screen);
  screen.WriteRepeated(' ', width, row, col, attr);
  item.name.Draw(screen, row, col, attr, hot);
}

bool PullDown::Add(MenuItem item) {
  bool fits = item.position >= 1 && item.position <= interior_.Height() &&
              (item.separator || item.name.Length() <= interior_.Width());
  if (fits) items_.push_back(std::move(item));
  return fits;
}

int PullDown::Step(int from, int direction) const {
  int n = static_cast<int>(items_.size());
  for (int i = 1; i <= n; ++i) {
    int at = ((from + direction * i) % n + n) % n;
    if (!items_[static_cast<size_t>(at)].separator) return at;
  }
  return -1;
}

int PullDown::ItemAt(int row, int col) const {
  if (!interior_.Contains(row, col)) return -1;
  for (size_t i = 0; i < items_.size(); ++i)
    if (!items_[i].separator && interior_.top + items_[i].position - 1 == row)
      return static_cast<int>(i);
  return -1;
}

int PullDown::ItemOfHotKey(uint8_t letter) const {
  for (size_t i = 0; i < items_.size(); ++i)
    if (!items_[i].separator && items_[i].name.hotKey == letter) return static_cast<int>(i);
  return -1;
}

int PullDown::IndexOf(int32_t code) const {
  for (size_t i = 0; i < items_.size(); ++i)
    if (!items_[i].separator && items_[i].code == code) return static_cast<int>(i);
  return -1;
}

bool PullDown::Open(Screen& screen, const ColorSet& colors, int highlighted) {
  window_ = std::make_unique<Window>(screen, interior_, colors);
  window_->SetFrameChars(kDoubleFrame);
  window_->Draw();
  if (!window_->drawn()) {
    window_.reset();
    return false;
  }
  Draw(highlighted);
  return true;
}

void PullDown::Draw(int highlighted) {
  if (!window_) return;
  Screen& screen = window_->screen();
  const ColorSet& colors = window_->colors();
  for (size_t i = 0; i < items_.size(); ++i) {
    const MenuItem& item = items_[i];
    int row = interior_.top + item.position - 1;
    if (item.separator) {
      uint8_t frame = colors.Attr(ColorSet::kFrame, screen);
      screen.PutCell(row, interior_.left - 1, pc::Cell{kSeparatorLeft, frame});
      screen.WriteRepeated(kSeparatorLine, interior_.Width(), row, interior_.left, frame);
      screen.PutCell(row, interior_.right + 1, pc::Cell{kSeparatorRight, frame});
      continue;
    }
    DrawMenuItem(screen, colors, item, row, interior_.left, interior_.Width(),
                 static_cast<int>(i) == highlighted);
  }
}

}  // namespace vk::tk
