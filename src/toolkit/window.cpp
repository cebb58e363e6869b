#include "toolkit/window.h"

#include <algorithm>

#include "toolkit/screen.h"

namespace vk::tk {

Window::Window(Screen& screen, Rect interior, const ColorSet& colors, bool framed)
    : screen_(screen), interior_(interior), colors_(colors), framed_(framed) {
  if (interior.Empty() || !Fits(outer())) status_ = kWindowBadCoordinates;
}

Window::~Window() {
  if (drawn_) RestoreUnder();
}

uint8_t Window::Attr(ColorSet::Role role) const {
  return colors_.Attr(role, screen_);
}

void Window::SetHeader(std::string text, Align align) {
  header_ = Text{std::move(text), align};
}
void Window::SetFooter(std::string text, Align align) {
  footer_ = Text{std::move(text), align};
}

void Window::AddDecoration(std::string text, Anchor at, ColorSet::Role role) {
  decorations_.push_back(Decoration{std::move(text), at, role});
}

// --- geometry ------------------------------------------------------------------------------------

bool Window::Fits(Rect r) const {
  return r.left >= 1 && r.top >= 1 && r.right <= screen_.Columns() && r.bottom <= screen_.Rows() &&
         !r.Empty();
}

Rect Window::SavedArea() const {
  Rect area = outer();
  if (shadow_) {
    area.right += 2;
    area.bottom += 1;
  }
  return area;
}

void Window::ResolveAnchor(const Anchor& a, int& row, int& col) const {
  Rect o = outer();
  bool right = a.corner == Anchor::kTopRight || a.corner == Anchor::kBottomRight;
  bool bottom = a.corner == Anchor::kBottomLeft || a.corner == Anchor::kBottomRight;
  row = (bottom ? o.bottom : o.top) + a.row;
  col = (right ? o.right : o.left) + a.col;
}

// --- mouse regions
// ---------------------------------------------------------------------------------

void Window::AddHotSpot(int code, Anchor from, Anchor to) {
  hotSpots_.push_back(HotSpot{code, from, to});
}

void Window::AddHotSpot(int code, int row, int col, int height, int width) {
  AddHotSpot(code, Anchor{Anchor::kTopLeft, row, col},
             Anchor{Anchor::kTopLeft, row + height - 1, col + width - 1});
}

Rect Window::HotSpotRect(int code) const {
  for (const HotSpot& spot : hotSpots_) {
    if (spot.code != code) continue;
    Rect r;
    ResolveAnchor(spot.from, r.top, r.left);
    ResolveAnchor(spot.to, r.bottom, r.right);
    return r;
  }
  return Rect{1, 1, 0, 0};
}

int Window::HitTest(int row, int col) const {
  for (const HotSpot& spot : hotSpots_) {
    Rect r;
    ResolveAnchor(spot.from, r.top, r.left);
    ResolveAnchor(spot.to, r.bottom, r.right);
    if (r.Contains(row, col)) return spot.code;
  }
  return 0;
}

// --- drawing -------------------------------------------------------------------------------------

void Window::SaveUnder() {
  savedArea_ = SavedArea();
  saved_.clear();
  saved_.reserve(static_cast<size_t>(savedArea_.Width() * savedArea_.Height()));
  for (int row = savedArea_.top; row <= savedArea_.bottom; ++row)
    for (int col = savedArea_.left; col <= savedArea_.right; ++col)
      saved_.push_back(screen_.CellAt(row, col));
}

void Window::RestoreUnder() {
  size_t i = 0;
  for (int row = savedArea_.top; row <= savedArea_.bottom; ++row)
    for (int col = savedArea_.left; col <= savedArea_.right; ++col)
      screen_.PutCell(row, col, saved_[i++]);
}

void Window::DrawFrameLines(Rect box) {
  const FrameChars& f = frameChars_;
  uint8_t attr = Attr(ColorSet::kFrame);
  for (int col = box.left; col <= box.right; ++col) {
    bool l = col == box.left, r = col == box.right;
    screen_.PutCell(box.top, col, pc::Cell{l ? f.topLeft : r ? f.topRight : f.top, attr});
    screen_.PutCell(box.bottom, col,
                    pc::Cell{l   ? f.bottomLeft
                             : r ? f.bottomRight
                                 : f.bottom,
                             attr});
  }
  for (int row = box.top + 1; row < box.bottom; ++row) {
    screen_.PutCell(row, box.left, pc::Cell{f.left, attr});
    screen_.PutCell(row, box.right, pc::Cell{f.right, attr});
  }
}

void Window::DrawBox(Rect box) {
  uint8_t text = Attr(ColorSet::kWindowText);
  for (int row = box.top; row <= box.bottom; ++row)
    screen_.WriteRepeated(' ', box.Width(), row, box.left, text);
  if (framed_ && box.Width() >= 2 && box.Height() >= 2) DrawFrameLines(box);
}

void Window::DrawEdgeText(const Text& text, int row) {
  if (!framed_ || text.text.empty()) return;
  Rect o = outer();
  int room = o.Width() - 2;
  if (room <= 0) return;
  std::string shown = text.text.substr(0, static_cast<size_t>(room));
  int len = static_cast<int>(shown.size());
  int col = text.align == Align::kLeft    ? o.left + 1
            : text.align == Align::kRight ? o.right - len
                                          : o.left + 1 + (room - len) / 2;
  screen_.WriteAt(shown, row, col, Attr(ColorSet::kTitle));
}

void Window::DrawShadow() {
  if (!shadow_) return;
  uint8_t attr = Attr(ColorSet::kShadow);
  Rect o = outer();
  auto shade = [&](int row, int col) {
    pc::Cell cell = screen_.CellAt(row, col);
    cell.attr = attr;
    screen_.PutCell(row, col, cell);
  };
  for (int row = o.top + 1; row <= o.bottom + 1; ++row) {
    shade(row, o.right + 1);
    shade(row, o.right + 2);
  }
  for (int col = o.left + 2; col <= o.right; ++col) shade(o.bottom + 1, col);
}

void Window::RedrawFrame() {
  Rect o = outer();
  if (framed_) DrawFrameLines(o);
  DrawEdgeText(header_, o.top);
  DrawEdgeText(footer_, o.bottom);
  for (const Decoration& d : decorations_) {
    int row = 0, col = 0;
    ResolveAnchor(d.at, row, col);
    screen_.WriteAt(d.text, row, col, Attr(d.role));
  }
}

void Window::ClearInterior() {
  uint8_t text = Attr(ColorSet::kWindowText);
  for (int row = interior_.top; row <= interior_.bottom; ++row)
    screen_.WriteRepeated(' ', interior_.Width(), row, interior_.left, text);
}

void Window::PaintFull() {
  DrawBox(outer());
  RedrawFrame();
  DrawShadow();
}

int Window::Stages() const {
  Rect o = outer();
  // Text cells are about twice as high as wide: grow two columns per row.
  return std::max({(o.Width() + 3) / 4, (o.Height() + 1) / 2, 1});
}

Rect Window::StageRect(int stage, int stages) const {
  Rect o = outer();
  int cx = (o.left + o.right) / 2;
  int cy = (o.top + o.bottom) / 2;
  return Rect{cx - (cx - o.left) * stage / stages, cy - (cy - o.top) * stage / stages,
              cx + (o.right - cx) * stage / stages, cy + (o.bottom - cy) * stage / stages};
}

void Window::Pause() {
  if (stageDelayMs_ > 0) screen_.Delay(stageDelayMs_);
}

void Window::Draw() {
  if (drawn_) return;
  if (interior_.Empty() || !Fits(outer())) status_ = kWindowBadCoordinates;
  if (status_ != kWindowOk) return;
  SaveUnder();
  if (stageDelayMs_ > 0) {
    int stages = Stages();
    for (int stage = 1; stage < stages; ++stage) {
      DrawBox(StageRect(stage, stages));
      Pause();
    }
  }
  PaintFull();
  Pause();
  drawn_ = true;
}

void Window::Erase() {
  if (!drawn_) return;
  if (stageDelayMs_ > 0) {
    int stages = Stages();
    for (int stage = stages - 1; stage >= 1; --stage) {
      RestoreUnder();
      DrawBox(StageRect(stage, stages));
      Pause();
    }
  }
  RestoreUnder();
  Pause();
  drawn_ = false;
}

// --- moving and resizing
// -----------------------------------------------------------------------------

void Window::SetMoveLimits(Rect limits) {
  limits_ = limits;
  haveLimits_ = true;
}

void Window::SetResizeLimits(int minColumns, int minRows, int maxColumns, int maxRows) {
  minColumns_ = std::max(1, minColumns);
  minRows_ = std::max(1, minRows);
  maxColumns_ = std::max(minColumns_, maxColumns);
  maxRows_ = std::max(minRows_, maxRows);
}

Rect Window::Limits() const {
  Rect screen{1, 1, screen_.Columns(), screen_.Rows()};
  if (!haveLimits_) return screen;
  return Rect{std::max(limits_.left, 1), std::max(limits_.top, 1),
              std::min(limits_.right, screen.right), std::min(limits_.bottom, screen.bottom)};
}

void Window::Place(Rect newOuter) {
  int edge = framed_ ? 1 : 0;
  Rect newInterior = newOuter.Grown(-edge);
  if (!drawn_) {
    interior_ = newInterior;
    return;
  }
  // Take the window's picture along: read it, restore what was beneath, save what lies beneath
  // the new place and put the picture there.
  Rect o = outer();
  std::vector<pc::Cell> picture;
  picture.reserve(static_cast<size_t>(o.Width() * o.Height()));
  for (int row = o.top; row <= o.bottom; ++row)
    for (int col = o.left; col <= o.right; ++col) picture.push_back(screen_.CellAt(row, col));
  RestoreUnder();
  interior_ = newInterior;
  SaveUnder();
  size_t i = 0;
  for (int row = newOuter.top; row <= newOuter.bottom; ++row)
    for (int col = newOuter.left; col <= newOuter.right; ++col)
      screen_.PutCell(row, col, picture[i++]);
  DrawShadow();
}

bool Window::MoveTo(int left, int top) {
  Rect o = outer();
  Rect lim = Limits();
  left = std::clamp(left, lim.left, std::max(lim.left, lim.right - o.Width() + 1));
  top = std::clamp(top, lim.top, std::max(lim.top, lim.bottom - o.Height() + 1));
  if (left == o.left && top == o.top) return false;
  Rect moved = o.Moved(top - o.top, left - o.left);
  if (!Fits(moved)) return false;
  Place(moved);
  return true;
}

bool Window::Resize(int width, int height) {
  Rect o = outer();
  Rect lim = Limits();
  int edge = framed_ ? 2 : 0;
  width = std::clamp(width, minColumns_ + edge, maxColumns_ + edge);
  height = std::clamp(height, minRows_ + edge, maxRows_ + edge);
  width = std::min(width, lim.right - o.left + 1);
  height = std::min(height, lim.bottom - o.top + 1);
  if (width == o.Width() && height == o.Height()) return false;
  Rect resized{o.left, o.top, o.left + width - 1, o.top + height - 1};
  if (!Fits(resized) || resized.Width() <= edge || resized.Height() <= edge) return false;
  if (!drawn_) {
    interior_ = resized.Grown(framed_ ? -1 : 0);
    return true;
  }
  RestoreUnder();
  interior_ = resized.Grown(framed_ ? -1 : 0);
  SaveUnder();
  PaintFull();
  return true;
}

template <typename Step>
bool Window::Track(uint8_t pointerChar, const PointerStyle& pointer, Step step) {
  pc::Pc& pc = screen_.pc();
  pc::Mouse& mouse = pc.mouse();
  if (pointer.set) mouse.SetTextPointer(pointerChar, pointer.attr);
  bool changed = false;
  int lastRow = -1, lastCol = -1;
  for (;;) {
    pc.PollInput();
    bool released = !mouse.AnyButtonDown();
    int row = mouse.row() + 1, col = mouse.col() + 1;
    while (mouse.HasEvent()) {
      pc::MouseEvent ev = mouse.PopEvent();
      if (ev.kind == pc::MouseEvent::Kind::kRelease && ev.button == pc::kLeftButton) {
        released = true;
        row = ev.row + 1;
        col = ev.col + 1;
        break;
      }
    }
    if (row != lastRow || col != lastCol) {
      changed = step(row, col) || changed;
      lastRow = row;
      lastCol = col;
    }
    if (released) break;
    screen_.Delay(kTrackPollMs);
  }
  if (pointer.set) mouse.SetTextPointer(pointer.normal, pointer.attr);
  return changed;
}

bool Window::TrackMove(const PointerStyle& pointer, int pressRow, int pressCol) {
  int dRow = pressRow - outer().top;
  int dCol = pressCol - outer().left;
  return Track(pointer.moving, pointer,
               [&](int row, int col) { return MoveTo(col - dCol, row - dRow); });
}

bool Window::TrackResize(const PointerStyle& pointer, int pressRow, int pressCol) {
  int dRow = outer().bottom - pressRow;
  int dCol = outer().right - pressCol;
  return Track(pointer.resizing, pointer, [&](int row, int col) {
    Rect o = outer();
    return Resize(col + dCol - o.left + 1, row + dRow - o.top + 1);
  });
}

}  // namespace vk::tk
