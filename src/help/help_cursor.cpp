#include "help/help_cursor.h"

#include <algorithm>

#include "help/help_keys.h"

namespace vk::help {

namespace {

bool Blank(const TopicLayout& layout, int line, int col) {
  return layout.lines[static_cast<size_t>(line)][static_cast<size_t>(col)].ch == ' ';
}

}  // namespace

void HelpCursor::SetView(const TopicLayout& layout, int rows, int columns) {
  layout_ = &layout;
  rows_ = std::max(1, rows);
  columns_ = std::max(1, columns);
  Place(line_, col_);
}

int HelpCursor::MaxTop() const {
  return std::max(0, layout_->LineCount() - rows_);
}

void HelpCursor::Place(int line, int col) {
  line_ = std::clamp(line, 0, LastLine());
  col_ = std::clamp(col, 0, layout_->longestLine);
  KeepVisible();
}

void HelpCursor::KeepVisible() {
  top_ = std::min(std::clamp(top_, std::max(0, line_ - rows_ + 1), line_), MaxTop());
  left_ = std::clamp(left_, std::max(0, col_ - columns_ + 1), col_);
}

void HelpCursor::SaveTo(HelpPage& page) const {
  page.cursorLine = line_;
  page.cursorCol = col_;
  page.topLine = top_;
  page.leftCol = left_;
}

void HelpCursor::RestoreFrom(const HelpPage& page) {
  top_ = std::max(0, page.topLine);
  left_ = std::max(0, page.leftCol);
  line_ = page.cursorLine;
  col_ = page.cursorCol;
  if (layout_ != nullptr) Place(line_, col_);
}

void HelpCursor::WordLeft() {
  int col = std::min(col_, layout_->LineLength(line_));
  if (col == 0 && line_ > 0) {
    --line_;
    col = layout_->LineLength(line_);
  }
  while (col > 0 && Blank(*layout_, line_, col - 1)) --col;
  while (col > 0 && !Blank(*layout_, line_, col - 1)) --col;
  col_ = col;
}

void HelpCursor::WordRight() {
  const int length = layout_->LineLength(line_);
  int col = col_;
  while (col < length && !Blank(*layout_, line_, col)) ++col;
  while (col < length && Blank(*layout_, line_, col)) ++col;
  if (col < length) {
    col_ = col;
  } else if (line_ < LastLine()) {
    ++line_;
    const int next = layout_->LineLength(line_);
    col_ = 0;
    while (col_ < next && Blank(*layout_, line_, col_)) ++col_;
  } else {
    col_ = std::max(col_, length);
  }
}

void HelpCursor::ToCrossRef(int step) {
  const std::vector<CrossRef>& refs = layout_->crossRefs;
  if (refs.empty()) return;
  const auto before = [](int l1, int c1, int l2, int c2) {
    return l1 < l2 || (l1 == l2 && c1 < c2);
  };
  const CrossRef* found = nullptr;
  if (step > 0) {
    for (const CrossRef& r : refs) {
      if (before(line_, col_, r.line, r.col)) {
        found = &r;
        break;
      }
    }
    if (found == nullptr) found = &refs.front();
  } else {
    for (auto it = refs.rbegin(); it != refs.rend(); ++it) {
      if (before(it->line, it->col, line_, col_)) {
        found = &*it;
        break;
      }
    }
    if (found == nullptr) found = &refs.back();
  }
  line_ = found->line;
  col_ = found->col;
}

bool HelpCursor::Apply(tk::Command command) {
  using namespace help_cmd;
  switch (command) {
    case kLineUp:
      --line_;
      break;
    case kLineDown:
      ++line_;
      break;
    case kColumnLeft:
      --col_;
      break;
    case kColumnRight:
      ++col_;
      break;
    case kWordLeft:
      WordLeft();
      break;
    case kWordRight:
      WordRight();
      break;
    case kLineStart:
      col_ = 0;
      break;
    case kLineEnd:
      col_ = layout_->LineLength(std::clamp(line_, 0, LastLine()));
      break;
    case kPageUp:
      line_ -= rows_;
      top_ -= rows_;
      break;
    case kPageDown:
      line_ += rows_;
      top_ = std::min(top_ + rows_, MaxTop());
      break;
    case kScrollUp:
      if (top_ > 0) --top_;
      line_ = std::min(line_, top_ + rows_ - 1);
      break;
    case kScrollDown:
      if (top_ < MaxTop()) ++top_;
      line_ = std::max(line_, top_);
      break;
    case kWindowTop:
      line_ = top_;
      break;
    case kWindowBottom:
      line_ = std::min(top_ + rows_ - 1, LastLine());
      break;
    case kTopicStart:
      line_ = 0;
      col_ = 0;
      break;
    case kTopicEnd:
      line_ = LastLine();
      col_ = layout_->LineLength(line_);
      break;
    case kNextCrossRef:
      ToCrossRef(1);
      break;
    case kPreviousCrossRef:
      ToCrossRef(-1);
      break;
    default:
      return false;
  }
  Place(line_, col_);
  return true;
}

}  // namespace vk::help
