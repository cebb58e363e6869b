// Drawing the help window: its two faces, the text with its attributes and the marked block,
// the scroll bar and the cursor.
#include <algorithm>
#include <string>
#include <string_view>

#include "help/help_window.h"
#include "util/text.h"

namespace vk::help {

namespace {

using CS = tk::ColorSet;

// Where the frame's close box and Index button begin: two cells right of the top-left corner.
constexpr int kButtonOffset = 2;
constexpr int kTitleNameMax = 58;
constexpr std::string_view kIndexTitle = " Hilfe ";
constexpr std::string_view kKeyLine =
    " <F1>Index  <Alt F1>letzte Seite  <F4>Export  <F7/F8>markieren ";

CS::Role RoleOf(TextStyle style) {
  switch (style) {
    case TextStyle::kAttribute1:
      return CS::kHelpTextA;
    case TextStyle::kAttribute2:
      return CS::kHelpTextB;
    case TextStyle::kAttribute3:
      return CS::kHelpTextC;
    case TextStyle::kCrossReference:
      return CS::kHelpCrossReference;
    case TextStyle::kNormal:
      break;
  }
  return CS::kWindowText;
}

}  // namespace

int HelpWindow::TextRows() const {
  return window_.interior().Height();
}

// One blank column stays inside each side edge.
int HelpWindow::TextColumns() const {
  return std::max(1, window_.interior().Width() - 2);
}

uint8_t HelpWindow::CellAttr(const HelpCell& cell) const {
  const bool marked = blockShown_ && HasBlock() &&
                      static_cast<int64_t>(cell.offset) >= blockBegin_ &&
                      static_cast<int64_t>(cell.offset) <= blockEnd_;
  return window_.Attr(marked ? CS::kMarkedBlock : RoleOf(cell.style));
}

void HelpWindow::DrawFace() {
  tk::Screen& screen = kit_.screen();
  const tk::Rect outer = window_.outer();
  window_.ClearHotSpots();
  if (showingTopic()) {
    window_.SetHeader(name_.empty() ? std::string() : " " + util::Cut(name_, kTitleNameMax) + " ");
    window_.SetFooter(std::string(kKeyLine));
    window_.RedrawFrame();
    screen.WriteAt("[     ]", outer.top, outer.left + kButtonOffset, window_.Attr(CS::kTitle));
    screen.WriteAt("Index", outer.top, outer.left + kButtonOffset + 1, window_.Attr(CS::kFrame));
    window_.AddHotSpot(help_region::kIndexButton, 0, kButtonOffset, 1, 7);
  } else {
    window_.SetHeader(std::string(kIndexTitle));
    window_.SetFooter("");
    window_.RedrawFrame();
    screen.WriteAt("[ ]", outer.top, outer.left + kButtonOffset, window_.Attr(CS::kFrame));
    screen.WriteAt("\xFE", outer.top, outer.left + kButtonOffset + 1, window_.Attr(CS::kTitle));
    window_.AddHotSpot(help_region::kCloseBox, 0, kButtonOffset, 1, 3);
  }
  window_.AddHotSpot(tk::kDragRegion, tk::Anchor{tk::Anchor::kTopLeft, 0, 0},
                     tk::Anchor{tk::Anchor::kTopRight, 0, 0});
  window_.AddHotSpot(tk::kResizeRegion, tk::Anchor{tk::Anchor::kBottomRight, 0, 0},
                     tk::Anchor{tk::Anchor::kBottomRight, 0, 0});
}

void HelpWindow::DrawText() {
  tk::Screen& screen = kit_.screen();
  const tk::Rect inner = window_.interior();
  const uint8_t normal = window_.Attr(CS::kWindowText);
  const int columns = TextColumns();
  for (int row = 0; row < TextRows(); ++row) {
    screen.WriteRepeated(' ', inner.Width(), inner.top + row, inner.left, normal);
    const int line = cursor_.topLine() + row;
    if (line >= layout_.LineCount()) continue;
    const std::vector<HelpCell>& cells = layout_.lines[static_cast<size_t>(line)];
    for (int c = 0; c < columns; ++c) {
      const auto at = static_cast<size_t>(cursor_.leftCol() + c);
      if (at >= cells.size()) break;
      screen.PutCell(inner.top + row, inner.left + 1 + c,
                     pc::Cell{cells[at].ch, CellAttr(cells[at])});
    }
  }
}

void HelpWindow::DrawScrollBar() {
  const tk::Rect outer = window_.outer();
  scrollBar_.MoveTo(outer.top + 1, outer.right, outer.Height() - 2);
  scrollBar_.SetRange(1, std::max(1, layout_.LineCount()));
  scrollBar_.SetValue(cursor_.line() + 1);
  scrollBar_.Draw(kit_.screen());
}

void HelpWindow::PlaceCursor() {
  tk::Screen& screen = kit_.screen();
  const tk::Rect inner = window_.interior();
  screen.GotoXY(inner.left + 1 + cursor_.col() - cursor_.leftCol(),
                inner.top + cursor_.line() - cursor_.topLine());
  screen.NormalCursor();
}

void HelpWindow::Redraw() {
  if (!window_.drawn()) return;
  DrawFace();
  DrawText();
  DrawScrollBar();
  PlaceCursor();
}

}  // namespace vk::help
