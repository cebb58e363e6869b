/*
 * Edits one line of text in memory and shows a section of it on the screen. Text, cursor and
 * scroll offset are the shared state: SetText, Type, Apply and PlaceCursor change them and, on
 * success, finish in KeepCursorVisible, which brings cursor and offset back into range. Drawing
 * only reads them, so the caller draws again after a change. The preselected flag makes the next
 * character or deletion act on the whole text.
 */
#include "toolkit/line_editor.h"

#include <algorithm>

#include "codepage/cp437.h"
#include "toolkit/screen.h"

namespace vk::tk {

LineEditor::LineEditor(int width, int maxLength, char picture)
    : width_(std::max(1, width)), maxLength_(std::max(1, maxLength)), picture_(picture) {}

void LineEditor::SetText(std::string text) {
  if (static_cast<int>(text.size()) > maxLength_) text.resize(static_cast<size_t>(maxLength_));
  text_ = std::move(text);
  cursor_ = static_cast<int>(text_.size());
  scroll_ = 0;
  preselected_ = false;
  KeepCursorVisible();
}

// The character is passed by reference because picture '!' rewrites it; Type then stores the
// changed value. Codes below 0x20 are refused under every picture.
bool LineEditor::Accepts(uint8_t& ch) const {
  if (ch < 0x20) return false;
  switch (picture_) {
    case '9':
      return ch >= '0' && ch <= '9';
    case '!':
      ch = codepage::UpperCp437(ch);
      return true;
    default:
      return true;
  }
}

void LineEditor::KeepCursorVisible() {
  int len = static_cast<int>(text_.size());
  cursor_ = std::clamp(cursor_, 0, len);
  // The cell after a full field's last character is no place for the cursor: it stays on the
  // last character's cell instead, so that the field never scrolls past its text.
  int shown = std::min(cursor_, maxLength_ - 1);
  if (shown < scroll_) scroll_ = shown;
  // In a field 5 wide holding at most 10, cursor 10 is shown as 9 and the offset becomes 5, so
  // characters 5 to 9 are visible.
  if (shown >= scroll_ + width_) scroll_ = shown - width_ + 1;
  scroll_ = std::clamp(scroll_, 0, std::max(0, maxLength_ - width_));
}

void LineEditor::Erase(int from, int count) {
  text_.erase(static_cast<size_t>(from), static_cast<size_t>(count));
}

bool LineEditor::Type(uint8_t ch) {
  if (!Accepts(ch)) return false;
  if (preselected_) {
    text_.clear();
    cursor_ = 0;
    scroll_ = 0;
    preselected_ = false;
  }
  int len = static_cast<int>(text_.size());
  // Overwriting works in a full text as long as the cursor is on a character; at the end it
  // appends and needs room.
  if (!insert_ && cursor_ < len) {
    text_[static_cast<size_t>(cursor_)] = static_cast<char>(ch);
  } else {
    if (len >= maxLength_) return false;
    text_.insert(text_.begin() + cursor_, static_cast<char>(ch));
  }
  ++cursor_;
  KeepCursorVisible();
  return true;
}

bool LineEditor::Apply(Command command) {
  int len = static_cast<int>(text_.size());
  bool wasPreselected = preselected_;
  // Cleared up front for every editing command; the default branch puts it back for any other.
  preselected_ = false;
  auto isWord = [&](int i) { return text_[static_cast<size_t>(i)] != ' '; };
  switch (command) {
    case cmd::kLeft:
      --cursor_;
      break;
    case cmd::kRight:
      ++cursor_;
      break;
    case cmd::kHome:
      cursor_ = 0;
      break;
    case cmd::kEnd:
      cursor_ = len;
      break;
    // Skips blanks, then the word: in "ab cd" the cursor goes from 5 to 3, then to 0.
    case cmd::kWordLeft:
      while (cursor_ > 0 && !isWord(cursor_ - 1)) --cursor_;
      while (cursor_ > 0 && isWord(cursor_ - 1)) --cursor_;
      break;
    case cmd::kWordRight:
      while (cursor_ < len && isWord(cursor_)) ++cursor_;
      while (cursor_ < len && !isWord(cursor_)) ++cursor_;
      break;
    case cmd::kBackspace:
      if (wasPreselected) {
        text_.clear();
      } else if (cursor_ > 0) {
        Erase(--cursor_, 1);
      }
      break;
    case cmd::kDelete:
      if (wasPreselected) {
        text_.clear();
      } else if (cursor_ < len) {
        Erase(cursor_, 1);
      }
      break;
    case cmd::kDeleteLine:
      text_.clear();
      cursor_ = 0;
      break;
    case cmd::kToggleInsert:
      insert_ = !insert_;
      break;
    default:
      preselected_ = wasPreselected;
      return false;
  }
  KeepCursorVisible();
  return true;
}

int LineEditor::CursorColumn(int col) const {
  return col + std::min(cursor_, maxLength_ - 1) - scroll_;
}

void LineEditor::PlaceCursor(int offset) {
  preselected_ = false;
  // A click right of the text lands at its end, since KeepCursorVisible clamps the cursor to the
  // length.
  cursor_ = scroll_ + std::clamp(offset, 0, width_ - 1);
  KeepCursorVisible();
}

void LineEditor::Draw(Screen& screen, int row, int col, uint8_t attr,
                      uint8_t preselectedAttr) const {
  uint8_t shownAttr = preselected_ ? preselectedAttr : attr;
  for (int i = 0; i < width_; ++i) {
    int at = scroll_ + i;
    uint8_t ch = at < static_cast<int>(text_.size())
                     ? static_cast<uint8_t>(text_[static_cast<size_t>(at)])
                     : ' ';
    screen.PutCell(row, col + i, pc::Cell{ch, shownAttr});
  }
}

}  // namespace vk::tk
