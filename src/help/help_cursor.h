// Where the reader stands in a topic: the cursor's line and column and the part of the topic the
// window shows (its top line and, for lines longer than the window, its left column), moved by
// the help window's cursor, scrolling and cross-reference commands.
#pragma once

#include "help/help_history.h"
#include "help/topic_layout.h"
#include "toolkit/commands.h"

namespace vk::help {

class HelpCursor {
 public:
  int line() const { return line_; }
  int col() const { return col_; }
  int topLine() const { return top_; }
  int leftCol() const { return left_; }

  // The window shows `rows` lines of `columns` characters; the cursor is kept inside it.
  void SetView(const TopicLayout& layout, int rows, int columns);
  // Puts the cursor on a cell (kept within the topic) and shows it.
  void Place(int line, int col);
  // The page's position, and putting it back.
  void SaveTo(HelpPage& page) const;
  void RestoreFrom(const HelpPage& page);
  // Back to the start of the topic.
  void Reset() { RestoreFrom(HelpPage{}); }

  // Carries out a cursor, scrolling or cross-reference command; false for any other command.
  bool Apply(tk::Command command);

 private:
  int LastLine() const { return layout_->LineCount() - 1; }
  int MaxTop() const;
  void KeepVisible();
  void WordLeft();
  void WordRight();
  // Moves to the next (step 1) or previous (-1) cross reference, around the end.
  void ToCrossRef(int step);

  const TopicLayout* layout_ = nullptr;
  int rows_ = 1;
  int columns_ = 1;
  int line_ = 0;
  int col_ = 0;
  int top_ = 0;
  int left_ = 0;
};

}  // namespace vk::help
