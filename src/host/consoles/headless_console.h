// The console tests run the program on: no terminal, a scripted queue of keys and mouse events,
// a virtual clock that never sleeps, and recorded tones. When the program waits for input the
// script does not give, or stays busy too long without taking input, the console throws
// ScriptExhausted with a dump of the screen, so a test fails instead of hanging.
#pragma once

#include <cstdint>
#include <deque>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/consoles/script_error.h"
#include "pc/host.h"
#include "pc/keyboard.h"
#include "pc/keys.h"
#include "pc/mouse.h"
#include "pc/video.h"

namespace vk::host {

class HeadlessConsole : public pc::Host {
 public:
  struct Options {
    pc::Adapter adapter = pc::Adapter::kVga;
    bool mouse = true;
    pc::DateTime start{2026, 12, 23, 10, 0, 0, 0, 3};  // a Wednesday
  };

  struct ToneRecord {
    int hz = 0;
    uint64_t startMs = 0;
    uint64_t durationMs = 0;  // 0 while the tone still sounds
  };

  // The virtual clock may run this long without the program taking input before the console
  // decides the program is stuck.
  static constexpr uint64_t kDefaultIdleLimitMs = 10 * 60 * 1000;

  HeadlessConsole() : HeadlessConsole(Options{}) {}
  explicit HeadlessConsole(const Options& options);

  // --- the script ----------------------------------------------------------------------------
  void Key(pc::KeyCode code);
  void Keys(std::initializer_list<pc::KeyCode> codes);
  // Each character of the UTF-8 text, converted to code page 437, typed as its key.
  void Text(std::string_view utf8);
  // Mouse events at a 1-based screen cell. A click is a press and a release.
  void Click(int row, int col, uint8_t button = pc::kLeftButton);
  void Press(int row, int col, uint8_t button = pc::kLeftButton);
  void Release(int row, int col, uint8_t button = pc::kLeftButton);
  void Move(int row, int col);
  // Script items not yet handed to the PC.
  std::size_t pending() const { return script_.size(); }

  // --- the clock -----------------------------------------------------------------------------
  uint64_t nowMs() const { return nowMs_; }
  // The date and time the clock shows from now on (it keeps running from there).
  void SetNow(const pc::DateTime& now);
  void SetIdleLimitMs(uint64_t limitMs) { idleLimitMs_ = limitMs; }

  // --- what the program did ------------------------------------------------------------------
  const std::vector<ToneRecord>& tones() const { return tones_; }
  // The lines reported for the caller (code page 437), in order.
  const std::vector<std::string>& reports() const { return reports_; }
  bool finished() const { return finalScreen_.has_value(); }
  // The screen as Finish saw it; nullptr before.
  const pc::Video* finalScreen() const { return finalScreen_ ? &*finalScreen_ : nullptr; }
  int presents() const { return presents_; }

  // --- pc::Host ------------------------------------------------------------------------------
  pc::Adapter adapter() const override { return options_.adapter; }
  bool mousePresent() const override { return options_.mouse; }
  void Present(const pc::Video& video, const pc::Mouse& mouse, bool force) override;
  void PumpInput(pc::Keyboard& keyboard, pc::Mouse& mouse, int waitMs) override;
  uint64_t TickMs() override { return nowMs_; }
  void SleepMs(int ms) override;
  pc::DateTime Now() override;
  void Tone(int hz) override;
  void Report(std::string_view line) override { reports_.emplace_back(line); }
  void Finish(const pc::Video& video) override;
  [[noreturn]] void Exit(int code) override;

 private:
  struct Item {
    bool isKey = true;
    pc::KeyCode key = pc::key::kNone;
    pc::MouseEvent mouse;
  };

  // Hands the script to the PC in order: keys up to the next mouse event; a mouse event only
  // once every key before it was taken (or the program waits regardless), and one mouse event
  // per call. True when anything moved.
  bool Deliver(pc::Keyboard& keyboard, pc::Mouse& mouse, bool waiting);
  void AddMouse(pc::MouseEvent::Kind kind, int row, int col, uint8_t button);
  void InputTaken();
  [[noreturn]] void Stuck(const char* reason) const;

  Options options_;
  std::deque<Item> script_;
  uint64_t nowMs_ = 0;
  pc::DateTime base_;
  uint64_t baseMs_ = 0;
  uint64_t lastInputMs_ = 0;
  uint64_t idleLimitMs_ = kDefaultIdleLimitMs;
  uint64_t idlePolls_ = 0;
  std::vector<ToneRecord> tones_;
  std::vector<std::string> reports_;
  bool toneOn_ = false;
  const pc::Video* lastScreen_ = nullptr;
  std::optional<pc::Video> finalScreen_;
  int presents_ = 0;
};

}  // namespace vk::host
