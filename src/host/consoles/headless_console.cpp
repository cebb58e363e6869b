#include "host/consoles/headless_console.h"

#include <string>

#include "codepage/cp437.h"
#include "host/consoles/date_time.h"
#include "host/consoles/screen_text.h"

namespace vk::host {
namespace {

// Polls that neither take input nor let time pass before a loop counts as stuck.
constexpr uint64_t kIdlePollLimit = 5'000'000;

}  // namespace

HeadlessConsole::HeadlessConsole(const Options& options)
    : options_(options), base_(AddMilliseconds(options.start, 0)) {}

void HeadlessConsole::Key(pc::KeyCode code) {
  script_.push_back(Item{true, code, {}});
}

void HeadlessConsole::Keys(std::initializer_list<pc::KeyCode> codes) {
  for (pc::KeyCode code : codes) Key(code);
}

void HeadlessConsole::Text(std::string_view utf8) {
  for (char ch : codepage::Cp437(utf8)) Key(pc::KeyOfChar(static_cast<uint8_t>(ch)));
}

void HeadlessConsole::AddMouse(pc::MouseEvent::Kind kind, int row, int col, uint8_t button) {
  script_.push_back(Item{false, pc::key::kNone, pc::MouseEvent{kind, button, row - 1, col - 1}});
}

void HeadlessConsole::Click(int row, int col, uint8_t button) {
  Press(row, col, button);
  Release(row, col, button);
}

void HeadlessConsole::Press(int row, int col, uint8_t button) {
  AddMouse(pc::MouseEvent::Kind::kPress, row, col, button);
}

void HeadlessConsole::Release(int row, int col, uint8_t button) {
  AddMouse(pc::MouseEvent::Kind::kRelease, row, col, button);
}

void HeadlessConsole::Move(int row, int col) {
  AddMouse(pc::MouseEvent::Kind::kMove, row, col, 0);
}

void HeadlessConsole::SetNow(const pc::DateTime& now) {
  base_ = AddMilliseconds(now, 0);
  baseMs_ = nowMs_;
}

pc::DateTime HeadlessConsole::Now() {
  return AddMilliseconds(base_, nowMs_ - baseMs_);
}

void HeadlessConsole::Present(const pc::Video& video, const pc::Mouse& /*mouse*/, bool /*force*/) {
  lastScreen_ = &video;
  ++presents_;
}

bool HeadlessConsole::Deliver(pc::Keyboard& keyboard, pc::Mouse& mouse, bool waiting) {
  bool moved = false;
  while (!script_.empty() && script_.front().isKey) {
    if (keyboard.size() >= pc::Keyboard::kCapacity) return moved;
    keyboard.Push(script_.front().key);
    script_.pop_front();
    moved = true;
  }
  // A program that waits with keys unread reads no keys here; the mouse event may come.
  if (!script_.empty() && !moved && (keyboard.Empty() || waiting)) {
    mouse.Report(script_.front().mouse);
    script_.pop_front();
    moved = true;
  }
  return moved;
}

void HeadlessConsole::InputTaken() {
  lastInputMs_ = nowMs_;
  idlePolls_ = 0;
}

void HeadlessConsole::PumpInput(pc::Keyboard& keyboard, pc::Mouse& mouse, int waitMs) {
  if (Deliver(keyboard, mouse, waitMs < 0)) {
    InputTaken();
    return;
  }
  if (waitMs < 0) Stuck("the program waits for input, but the script is empty");
  if (waitMs > 0) {
    SleepMs(waitMs);
  } else if (++idlePolls_ > kIdlePollLimit) {
    Stuck("the program polls for input without end, but the script gives none");
  }
}

void HeadlessConsole::SleepMs(int ms) {
  if (ms <= 0) return;
  nowMs_ += static_cast<uint64_t>(ms);
  idlePolls_ = 0;
  if (nowMs_ - lastInputMs_ > idleLimitMs_)
    Stuck("the virtual clock ran past the idle limit without the program taking input");
}

void HeadlessConsole::Tone(int hz) {
  if (toneOn_) {
    tones_.back().durationMs = nowMs_ - tones_.back().startMs;
    toneOn_ = false;
  }
  if (hz > 0) {
    tones_.push_back(ToneRecord{hz, nowMs_, 0});
    toneOn_ = true;
  }
}

void HeadlessConsole::Finish(const pc::Video& video) {
  finalScreen_ = video;
  lastScreen_ = &*finalScreen_;
}

void HeadlessConsole::Exit(int code) {
  throw ProgramExit(code);
}

void HeadlessConsole::Stuck(const char* reason) const {
  std::string message = reason;
  message += " (virtual time " + std::to_string(nowMs_) + " ms, " + std::to_string(script_.size()) +
             " script items left)\n";
  message += lastScreen_ != nullptr ? ScreenDump(*lastScreen_) : "(no screen shown yet)\n";
  throw ScriptExhausted(message);
}

}  // namespace vk::host
