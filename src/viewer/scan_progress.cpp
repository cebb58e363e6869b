#include "viewer/scan_progress.h"

#include <algorithm>
#include <limits>

#include "codepage/cp437.h"
#include "pc/keys.h"
#include "pc/pc.h"
#include "toolkit/screen.h"

namespace vk::viewer {

namespace {

int Percent(uint64_t done, uint64_t total) {
  if (total == 0 || done >= total) return 100;
  if (done > std::numeric_limits<uint64_t>::max() / 100)
    return static_cast<int>(done / (total / 100));
  return static_cast<int>(done * 100 / total);
}

// " Zähle Zeilen ... 37 %  <Esc> Abbruch "; where the room is too small, without the hint, then
// only the percentage, and cut at last.
std::string LineText(ScanKind kind, int percent, int width) {
  const std::string what = kind == ScanKind::kSearch ? "Suche" : "Zähle Zeilen"_cp;
  const std::string number = " " + std::to_string(percent) + " % ";
  const std::string progress = " " + what + " ..." + number;
  const auto room = static_cast<std::size_t>(std::max(width, 0));
  for (const std::string& text : {progress + " <Esc> Abbruch ", progress}) {
    if (text.size() <= room) return text;
  }
  return number.substr(0, std::min(number.size(), room));
}

}  // namespace

void ScanProgress::Start(const Place& place) {
  tk::Screen& screen = kit_.screen();
  place_ = place;
  shown_.clear();
  under_.clear();
  startMs_ = lookedMs_ = screen.pc().TickMs();
  const pc::Mouse& mouse = screen.pc().mouse();
  pointer_ = pc::Cell{mouse.pointerChar(), mouse.pointerAttr()};
  fontPointerWaited_ = kit_.font().pointerChar() == screen::ScreenFont::kWaitGlyph;
  kit_.font().UseFontPointerGlyph();
  state_ = State::kQuiet;
}

bool ScanProgress::Finish() {
  tk::Screen& screen = kit_.screen();
  const bool whole = state_ != State::kStopped;
  if (!shown_.empty()) {
    screen.HideMouse();
    Uncover(0);
    screen.ShowMouse();
    shown_.clear();
  }
  if (!fontPointerWaited_) kit_.font().RestorePointerGlyph();
  if (screen.MousePresent()) screen.SetMousePointer(pointer_.ch, pointer_.attr);
  state_ = State::kIdle;
  return whole;
}

bool ScanProgress::Going(ScanKind kind, uint64_t done, uint64_t total) {
  switch (state_) {
    case State::kIdle:
      return true;
    case State::kStopped:
      return false;
    case State::kQuiet:
    case State::kShown:
      break;
  }
  const uint64_t now = kit_.screen().pc().TickMs();
  if (now - lookedMs_ >= kInputLookMs) {
    lookedMs_ = now;
    if (StopAsked()) {
      state_ = State::kStopped;
      return false;
    }
  }
  if (now - startMs_ >= kQuietMs) Show(kind, done, total);
  return true;
}

bool ScanProgress::StopAsked() {
  pc::Pc& pc = kit_.screen().pc();
  pc.PollInput();
  // A press of either button stops; its release, and any other event, means nothing here.
  bool stop = false;
  pc::Mouse& mouse = pc.mouse();
  while (mouse.HasEvent()) {
    if (mouse.PopEvent().kind == pc::MouseEvent::Kind::kPress) stop = true;
  }
  // Esc is taken out of the keys typed; the others stay, in their order.
  pc::Keyboard& keyboard = pc.keyboard();
  for (std::size_t n = keyboard.size(); n > 0; --n) {
    const pc::KeyCode key = keyboard.Pop();
    if (!stop && key == pc::key::kEsc) {
      stop = true;
    } else {
      keyboard.Push(key);
    }
  }
  return stop;
}

void ScanProgress::Show(ScanKind kind, uint64_t done, uint64_t total) {
  const std::string text = LineText(kind, Percent(done, total), place_.width);
  if (text == shown_) return;
  tk::Screen& screen = kit_.screen();
  screen.HideMouse();
  if (under_.empty()) {
    for (int k = 0; k < place_.width; ++k)
      under_.push_back(screen.CellAt(place_.row, place_.col + k));
  }
  screen.WriteAt(text, place_.row, place_.col, place_.attr);
  if (text.size() < shown_.size()) Uncover(text.size());
  screen.ShowMouse();
  shown_ = text;
  state_ = State::kShown;
}

void ScanProgress::Uncover(std::size_t from) {
  if (from >= shown_.size()) return;
  kit_.screen().PutCells(place_.row, place_.col + static_cast<int>(from), under_.data() + from,
                         static_cast<int>(shown_.size() - from));
}

}  // namespace vk::viewer
