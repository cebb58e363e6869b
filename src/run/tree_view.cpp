// The tree view of a scanner: the diagram's layout and scrolling; drawing it into the run
// window is the painter's (tree_view_painter.h).
#include <algorithm>
#include <vector>

#include "run/tree_scanner.h"

namespace vk::run {

void TreeScanner::PrepareView() {
  Build();
  if (prepared_) return;
  kit_.font().UseFontPointerGlyph();

  std::vector<TreeDiagram::Entry> entries;
  entries.reserve(levels_.size());
  TreeRecord record;
  for (int32_t i = tree_.firstIndex(); i <= tree_.lastIndex(); ++i) {
    tree_.Get(i, &record);
    entries.push_back(TreeDiagram::Entry{LineOf(i), LevelOf(i), record.name.length});
  }
  diagram_.Layout(std::move(entries), maxRow_);
  currentIndex_ = CurrentIndex();
  rowOffset_ = 1;
  colOffset_ = 1;

  screen_.SetWindow(left_ + 2, top_ + 2, right_ - 2, bottom_ - 2);
  screen_.SetTextAttr(Attr(kTreeLinePair));
  if (right_ - 2 >= left_ + 2 && bottom_ - 2 >= top_ + 2) screen_.ClearWindow();
  painter_.Reset(TreeRegion::InWindow(left_, top_, right_, bottom_), diagram_.columns(),
                 Attr(kTreeLinePair));
  prepared_ = true;
  kit_.font().RestorePointerGlyph();
}

int32_t TreeScanner::CurrentIndex() const {
  return currentFound_;
}

void TreeScanner::ReleaseView() {
  diagram_.Clear();
  painter_.Release();
  prepared_ = false;
}

bool TreeScanner::ScrollDown() {
  if (diagram_.rows() - rowOffset_ <= visibleHeight()) return false;
  ++rowOffset_;
  return true;
}

bool TreeScanner::ScrollUp() {
  if (rowOffset_ <= 1) return false;
  --rowOffset_;
  return true;
}

bool TreeScanner::ScrollRight() {
  if (diagram_.columns() - colOffset_ <= visibleWidth() - 1) return false;
  ++colOffset_;
  return true;
}

bool TreeScanner::ScrollLeft() {
  if (colOffset_ <= 1) return false;
  --colOffset_;
  return true;
}

// Step by step as the scroll steps go, but in one move each: a drive of many lines would take
// as many steps as it has lines.
void TreeScanner::BringIntoView() {
  if (selected_ < tree_.firstIndex() || selected_ > tree_.lastIndex()) return;
  const int32_t level = LevelOf(selected_);
  const int32_t line = LineOf(selected_);
  const int m = diagram_.nameWidth();

  colOffset_ = 1;
  const int nameEnd = left_ + TreeColumn(level, m) + m - colOffset_ + 2;
  if (nameEnd > right_ - 2 && ScrollRight()) {
    const int room = std::max(0, diagram_.columns() - visibleWidth() + 1 - colOffset_);
    colOffset_ += std::min(nameEnd - (right_ - 2) - 1, room);
  }

  const auto nameRow = [&] { return top_ + line + 3 - rowOffset_; };
  if (nameRow() < top_ + 2) rowOffset_ -= std::min(top_ + 2 - nameRow(), rowOffset_ - 1);
  if (nameRow() > bottom_ - 2 && ScrollDown()) {
    const int room = std::max(0, diagram_.rows() - visibleHeight() - rowOffset_);
    rowOffset_ += std::min(nameRow() - (bottom_ - 2), room);
  }
}

void TreeScanner::RedrawView() {
  const ViewPosition at{rowOffset_, colOffset_, selected_};
  if (at == painter_.drawn()) return;
  // A window without room for the area and a name shows nothing; the run goes on.
  if (bottom_ - top_ <= 3 || right_ - left_ <= diagram_.nameWidth() + 4) return;
  const TreeDiagram::NameOf nameOf = [this](int32_t index) { return Record(index).name.Value(); };
  const TreePicture::Source source{
      diagram_, nameOf, currentIndex_,
      TreeDiagram::Colors{Attr(kTreeLinePair), Attr(kTreeNamePair), Attr(kTreeCurrentPair)}};
  painter_.Redraw(screen_, source, at, HighlightOf(selected_));
}

// The name with a blank on either side, from the column just before the name's, in the
// highlight's colour (its own for the drive's current directory).
Highlight TreeScanner::HighlightOf(int32_t index) const {
  return Highlight{LineOf(index), TreeColumn(LevelOf(index), diagram_.nameWidth()) - 1,
                   " " + Record(index).name.Value() + " ",
                   Attr(index == currentIndex_ ? kTreeCurrentHighlightPair : kTreeHighlightPair)};
}

}  // namespace vk::run
