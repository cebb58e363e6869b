#include "help/help_window.h"

#include <algorithm>

#include "codepage/cp437.h"
#include "help/help_keys.h"

namespace vk::help {

namespace {

// The smallest interior a resize leaves: room for the Index button and a few words.
constexpr int kMinColumns = 20;
constexpr int kMinRows = 3;

std::string ErrorText(int topic, int error) {
  std::string reason;
  if (error == kNoSuchTopic) {
    reason = "Es ist in der Hilfedatei nicht enthalten (Fehler 18221)."_cp;
  } else if (error == kNotAHelpFile) {
    reason = "Die Hilfedatei ist beschädigt (Fehler 8220)."_cp;
  } else {
    reason = "Die Hilfedatei kann nicht gelesen werden (Fehler "_cp + std::to_string(error) + ").";
  }
  const char lineEnd = static_cast<char>(format::kLineEnd);
  return std::string() + lineEnd + "Das Hilfethema "_cp + std::to_string(topic) +
         " kann nicht angezeigt werden:"_cp + lineEnd + reason + lineEnd + lineEnd +
         "Mit <F1> erreichen Sie den Index der Hilfe."_cp;
}

}  // namespace

HelpWindow::HelpWindow(screen::WindowKit& kit, std::string_view path, tk::Rect interior,
                       const tk::ColorSet& colors, ExportRoutine exportRoutine)
    : kit_(kit),
      window_(kit.screen(), interior, colors),
      map_(HelpKeyTable()),
      scrollBar_(tk::ScrollBar::Orientation::kVertical, 1, 1, 1),
      export_(std::move(exportRoutine)) {
  tk::Screen& screen = kit.screen();
  int error = 0;
  auto source = DosHelpSource::Open(screen.pc().dos(), path, error);
  status_ = source == nullptr ? (error != 0 ? error : kShortRead)
                              : file_.Open(std::move(source), screen.pc().MaxAvail());
  if (status_ == 0 && window_.status() != tk::kWindowOk) status_ = kWindowDoesNotFit;
  if (status_ != 0) return;

  window_.SetFrameChars(tk::kDoubleFrame);
  window_.SetShadow(true);
  window_.SetStageDelay(kit.stageDelayMs());
  window_.SetMoveLimits(tk::Rect{1, 2, screen.Columns(), screen.Rows()});
  window_.SetResizeLimits(kMinColumns, kMinRows, screen.Columns(), screen.Rows());
  tk::ScrollBarChars chars;
  chars.back = kit.scrollArrows().up;
  chars.forward = kit.scrollArrows().down;
  chars.track = 0xB1;   // ▒
  chars.slider = 0x12;  // ↕
  scrollBar_.SetChars(chars);
  scrollBar_.SetColors(colors);
}

HelpWindow::~HelpWindow() {
  Close();
}

void HelpWindow::Close() {
  if (!window_.drawn()) return;
  kit_.screen().HideCursor();
  window_.Erase();
}

// --- pages
// ----------------------------------------------------------------------------------------

int HelpWindow::LoadPage(int topic, std::string& text, std::string& name) {
  if (topic == kIndexTopic) {
    std::vector<std::string> names;
    for (uint16_t t : file_.indexList()) names.push_back(file_.Name(t));
    // Every entry is as wide as the file's longest name and a blank on each side.
    text = IndexText(file_.indexList(), names, file_.header().longestName + 2);
    name.clear();
    return 0;
  }
  if (const int error = file_.ReadTopic(topic, text)) return error;
  name = file_.Name(topic);
  return 0;
}

int HelpWindow::ShowTopic(int topic) {
  if (status_ != 0) return status_;
  if (shown_ && topic == page_.topic) return 0;
  std::string text;
  std::string name;
  if (const int error = LoadPage(topic, text, name)) {
    if (!shown_) ShowErrorPage(topic, error);
    return error;
  }
  if (shown_) {
    HelpPage before = page_;
    cursor_.SaveTo(before);
    history_.Push(before);
  }
  SetPage(HelpPage{topic}, std::move(text), std::move(name));
  return 0;
}

void HelpWindow::ShowErrorPage(int topic, int error) {
  SetPage(HelpPage{topic}, ErrorText(topic, error), "");
}

void HelpWindow::SetPage(const HelpPage& page, std::string text, std::string name) {
  page_ = page;
  text_ = std::move(text);
  name_ = std::move(name);
  layout_ = LayOutTopic(text_);
  blockBegin_ = blockEnd_ = -1;
  blockShown_ = false;
  cursor_.SetView(layout_, TextRows(), TextColumns());
  cursor_.RestoreFrom(page);
  if (!shown_) {
    window_.Draw();
    shown_ = true;
  }
  Redraw();
}

bool HelpWindow::ShowLastPage() {
  while (std::optional<HelpPage> last = history_.Pop()) {
    std::string text;
    std::string name;
    // A page that cannot be read again is passed over.
    if (LoadPage(last->topic, text, name) != 0) continue;
    SetPage(*last, std::move(text), std::move(name));
    return true;
  }
  return false;
}

tk::Command HelpWindow::Follow(int topic) {
  if (ShowTopic(topic) != 0) return help_cmd::kError;
  chosen_ = topic;
  return help_cmd::kFollow;
}

// --- input
// ----------------------------------------------------------------------------------------

tk::Command HelpWindow::Process() {
  if (status_ != 0) return help_cmd::kError;
  tk::Screen& screen = kit_.screen();
  for (;;) {
    PlaceCursor();
    const tk::Command command = map_.Read(screen);
    if (cursor_.Apply(command)) {
      ViewChanged();
      continue;
    }
    tk::Command result = tk::cmd::kNone;
    switch (command) {
      case help_cmd::kFollow:
        result = OnEnter();
        break;
      case help_cmd::kClose:
        result = help_cmd::kClose;
        break;
      case help_cmd::kIndex:
        ShowTopic(kIndexTopic);
        break;
      case help_cmd::kLastPage:
        ShowLastPage();
        break;
      case help_cmd::kBlockBegin:
        MarkBlock(true);
        break;
      case help_cmd::kBlockEnd:
        MarkBlock(false);
        break;
      case help_cmd::kToggleBlock:
        blockShown_ = !blockShown_;
        DrawText();
        break;
      case help_cmd::kExport:
        Export();
        break;
      case tk::cmd::kClick:
        result = OnClick(false);
        break;
      case tk::cmd::kClickHeld:
        result = OnClick(true);
        break;
      default:
        break;
    }
    if (result != tk::cmd::kNone) return result;
  }
}

tk::Command HelpWindow::OnEnter() {
  int ref = layout_.CrossRefAt(cursor_.line(), cursor_.col());
  // An index line is one entry, wherever the cursor stands on it.
  if (ref < 0 && !showingTopic() && layout_.LineLength(cursor_.line()) > 0) {
    ref = layout_.CrossRefAt(cursor_.line(), 0);
  }
  if (ref < 0) return tk::cmd::kNone;
  return Follow(layout_.crossRefs[static_cast<size_t>(ref)].target);
}

tk::Command HelpWindow::OnClick(bool held) {
  const int row = map_.clickRow();
  const int col = map_.clickCol();
  if (!window_.outer().Contains(row, col)) return tk::cmd::kNone;
  const int region = window_.HitTest(row, col);
  if (held) {
    // A held button repeats only on the arrows of the scroll bar.
    const tk::ScrollBar::Part part = scrollBar_.HitTest(row, col);
    if (region == 0 &&
        (part == tk::ScrollBar::Part::kBackArrow || part == tk::ScrollBar::Part::kForwardArrow)) {
      cursor_.Apply(part == tk::ScrollBar::Part::kBackArrow ? help_cmd::kLineUp
                                                            : help_cmd::kLineDown);
      ViewChanged();
    }
    return tk::cmd::kNone;
  }
  clickedRegion_ = region;
  switch (region) {
    case tk::kDragRegion:
      window_.TrackMove(map_.pointer(), row, col);
      DrawScrollBar();
      return tk::cmd::kNone;
    case tk::kResizeRegion:
      if (window_.TrackResize(map_.pointer(), row, col)) {
        cursor_.SetView(layout_, TextRows(), TextColumns());
        Redraw();
      }
      return tk::cmd::kNone;
    case help_region::kCloseBox:
      return showingTopic() ? tk::cmd::kNone : help_cmd::kClick;
    case help_region::kIndexButton:
      return showingTopic() ? help_cmd::kClick : tk::cmd::kNone;
    default:
      break;
  }
  switch (scrollBar_.HitTest(row, col)) {
    case tk::ScrollBar::Part::kBackArrow:
      cursor_.Apply(help_cmd::kLineUp);
      ViewChanged();
      return tk::cmd::kNone;
    case tk::ScrollBar::Part::kForwardArrow:
      cursor_.Apply(help_cmd::kLineDown);
      ViewChanged();
      return tk::cmd::kNone;
    case tk::ScrollBar::Part::kTrackBefore:
    case tk::ScrollBar::Part::kTrackAfter:
      cursor_.Place(static_cast<int>(scrollBar_.ValueAt(row, col)) - 1, cursor_.col());
      ViewChanged();
      return tk::cmd::kNone;
    case tk::ScrollBar::Part::kSlider:
      return tk::cmd::kNone;
    case tk::ScrollBar::Part::kNone:
      break;
  }
  const tk::Rect inner = window_.interior();
  if (!inner.Contains(row, col)) return tk::cmd::kNone;
  // The blank columns at both sides count as the nearest text column.
  const int textCol = std::clamp(col - inner.left - 1, 0, TextColumns() - 1);
  cursor_.Place(cursor_.topLine() + row - inner.top, cursor_.leftCol() + textCol);
  ViewChanged();
  const int ref = layout_.CrossRefAt(cursor_.line(), cursor_.col());
  if (ref < 0) return tk::cmd::kNone;
  return Follow(layout_.crossRefs[static_cast<size_t>(ref)].target);
}

void HelpWindow::ViewChanged() {
  DrawText();
  DrawScrollBar();
}

// --- the block
// ------------------------------------------------------------------------------------

bool HelpWindow::HasBlock() const {
  return blockBegin_ >= 0 && blockEnd_ >= 0 && blockEnd_ >= blockBegin_;
}

void HelpWindow::MarkBlock(bool begin) {
  const int64_t at = layout_.OffsetAt(cursor_.line(), cursor_.col());
  if (begin) {
    blockBegin_ = at;
  } else {
    // The position just before the cursor; before the first byte there is none.
    blockEnd_ = at - 1;
  }
  blockShown_ = true;
  DrawText();
}

void HelpWindow::RemoveBlock() {
  blockBegin_ = blockEnd_ = -1;
  blockShown_ = false;
}

void HelpWindow::Export() {
  if (!HasBlock() || !blockShown_ || !export_) return;
  const auto size = static_cast<int64_t>(text_.size());
  if (blockBegin_ >= size) return;
  const int64_t end = std::min(blockEnd_, size - 1);
  const std::string block =
      text_.substr(static_cast<size_t>(blockBegin_), static_cast<size_t>(end - blockBegin_ + 1));
  export_(block, *this);
}

}  // namespace vk::help
