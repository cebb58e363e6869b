#include "toolkit/pull_down.h"

#include <algorithm>

#include "toolkit/screen.h"

namespace vk::tk {

namespace {
constexpr uint8_t kSeparatorLeft = 0xC7;   // ╟
constexpr uint8_t kSeparatorLine = 0xC4;   // ─
constexpr uint8_t kSeparatorRight = 0xB6;  // ╢
constexpr uint8_t kArrowUp = 0x1E;         // ▲
constexpr uint8_t kArrowDown = 0x1F;       // ▼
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

int PullDown::ScreenRow(int position) const {
  const int row = interior_.top + position - 1 - scroll_;
  return row >= shown_.top && row <= shown_.bottom ? row : 0;
}

int PullDown::ItemAt(int row, int col) const {
  if (!shown_.Contains(row, col)) return -1;
  for (size_t i = 0; i < items_.size(); ++i)
    if (!items_[i].separator && ScreenRow(items_[i].position) == row) return static_cast<int>(i);
  return -1;
}

int PullDown::ArrowAt(int row, int col) const {
  if (col != shown_.right + 1) return 0;
  if (row == shown_.top && scroll_ > 0) return -1;
  if (row == shown_.bottom && scroll_ + shown_.Height() < interior_.Height()) return 1;
  return 0;
}

int PullDown::HiddenNeighbour(int direction) const {
  int found = -1;
  for (size_t i = 0; i < items_.size(); ++i) {
    const int position = items_[i].position;
    if (items_[i].separator || ScreenRow(position) != 0) continue;
    const bool beyond = direction < 0 ? position <= scroll_ : position > scroll_;
    if (!beyond) continue;
    const bool nearer = found < 0 || (direction < 0 ? position > items_[size_t(found)].position
                                                    : position < items_[size_t(found)].position);
    if (nearer) found = static_cast<int>(i);
  }
  return found;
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

bool PullDown::Open(Screen& screen, const ColorSet& colors, int highlighted, int lowestRow) {
  shown_ = interior_;
  shown_.bottom = std::min(interior_.bottom, lowestRow - 1);
  scroll_ = 0;
  window_.reset();
  if (shown_.Empty()) return false;
  window_ = std::make_unique<Window>(screen, shown_, colors);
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
  const uint8_t frame = colors.Attr(ColorSet::kFrame, screen);
  if (highlighted >= 0 && highlighted < static_cast<int>(items_.size())) {
    const int position = items_[static_cast<size_t>(highlighted)].position;
    scroll_ = std::clamp(scroll_, position - shown_.Height(), position - 1);
  }
  const bool scrolled = shown_.Height() < interior_.Height();
  if (scrolled) {
    // Rows move: what a separator or an arrow left on the frame goes, and so do the old items.
    window_->ClearInterior();
    for (int row = shown_.top; row <= shown_.bottom; ++row) {
      screen.PutCell(row, shown_.left - 1, pc::Cell{kDoubleFrame.left, frame});
      screen.PutCell(row, shown_.right + 1, pc::Cell{kDoubleFrame.right, frame});
    }
  }
  for (size_t i = 0; i < items_.size(); ++i) {
    const MenuItem& item = items_[i];
    const int row = ScreenRow(item.position);
    if (row == 0) continue;
    if (item.separator) {
      screen.PutCell(row, shown_.left - 1, pc::Cell{kSeparatorLeft, frame});
      screen.WriteRepeated(kSeparatorLine, shown_.Width(), row, shown_.left, frame);
      screen.PutCell(row, shown_.right + 1, pc::Cell{kSeparatorRight, frame});
      continue;
    }
    DrawMenuItem(screen, colors, item, row, shown_.left, shown_.Width(),
                 static_cast<int>(i) == highlighted);
  }
  if (scrolled) DrawArrows(screen, frame);
}

void PullDown::DrawArrows(Screen& screen, uint8_t frame) const {
  const int col = shown_.right + 1;
  if (ArrowAt(shown_.top, col) != 0) screen.PutCell(shown_.top, col, pc::Cell{kArrowUp, frame});
  if (ArrowAt(shown_.bottom, col) != 0)
    screen.PutCell(shown_.bottom, col, pc::Cell{kArrowDown, frame});
}

}  // namespace vk::tk
