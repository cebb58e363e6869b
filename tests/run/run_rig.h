// What the run tests share: a PC on a console whose answers reach the program only when it
// waits for input (so that an answer typed for a question does not already interrupt the run),
// with interruptions scripted on their own, and the program state a run works on.
#pragma once

#include <deque>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "config/settings_record.h"
#include "host/consoles/headless_console.h"
#include "pc/keys.h"
#include "pc/pc.h"
#include "run/cleanup_run.h"
#include "screen/font_loader.h"
#include "screen/window_kit.h"
#include "support/screen_reading.h"
#include "toolkit/screen.h"
#include "util/drive_table.h"

namespace vk::run::test {

using config::kConfirmAlways;
using config::kConfirmNever;
namespace key = pc::key;

inline pc::KeyCode Letter(char c) {
  return pc::KeyOfChar(static_cast<uint8_t>(c));
}

// Whether a screen dump holds the (UTF-8) text.
inline bool Contains(const std::string& screen, const std::string& utf8) {
  return screen.find(utf8) != std::string::npos;
}

class AnswerConsole : public pc::Host {
 public:
  host::HeadlessConsole inner;

  // Keys handed over one at a time, each when the program waits for a key; `before` runs
  // just before its key is handed over (the screen then shows what the key answers).
  void Answer(pc::KeyCode key, std::function<void()> before = nullptr) {
    answers_.push_back({key, std::move(before)});
  }
  void Answers(std::initializer_list<pc::KeyCode> keys) {
    for (pc::KeyCode key : keys) Answer(key);
  }
  std::size_t answersLeft() const { return answers_.size(); }
  // A key that arrives at the first look for input (without waiting) at which the condition
  // holds.
  void InterruptWhen(std::function<bool()> condition, pc::KeyCode key = 'x') {
    interrupts_.push_back({std::move(condition), key});
  }
  int polls() const { return polls_; }

  pc::Adapter adapter() const override { return inner.adapter(); }
  bool mousePresent() const override { return inner.mousePresent(); }
  // Runs at every picture the program hands to the terminal.
  std::function<void()> onPresent;

  void Present(const pc::Video& v, const pc::Mouse& m, bool force) override {
    inner.Present(v, m, force);
    if (onPresent) onPresent();
  }
  void PumpInput(pc::Keyboard& keyboard, pc::Mouse& mouse, int waitMs) override;
  uint64_t TickMs() override { return inner.TickMs(); }
  void SleepMs(int ms) override { inner.SleepMs(ms); }
  pc::DateTime Now() override { return inner.Now(); }
  void Tone(int hz) override { inner.Tone(hz); }
  void Finish(const pc::Video& video) override { inner.Finish(video); }
  [[noreturn]] void Exit(int code) override { inner.Exit(code); }

 private:
  struct Interrupt {
    std::function<bool()> condition;
    pc::KeyCode key;
  };
  struct Reply {
    pc::KeyCode key;
    std::function<void()> before;
  };
  std::deque<Reply> answers_;
  std::deque<Interrupt> interrupts_;
  int polls_ = 0;
};

struct Rule {
  std::string mask;
  std::string ext;
  uint8_t confirm = config::kConfirmNever;
};

struct RigOptions {
  std::string root{};              // host directory of drive C:
  std::string workingDirectory{};  // empty: the root
  bool unattended = false;
  std::vector<dos::DriveMapping> extraDrives{};
  std::vector<dos::DriveMapping> drives{};  // replaces C: = root when given
  std::string executable{};                 // host path of the program; empty: on drive C:
};

// Read the screen with Row, Text, Attr, Char, Shows and Dump (support/screen_reading.h).
struct RunRig : vk::test::ScreenReading<RunRig> {
  explicit RunRig(const RigOptions& options);

  AnswerConsole console;
  pc::Pc pc;
  tk::Screen screen;
  screen::ScreenFont font;
  screen::WindowKit kit;
  config::SettingsRecord settings;
  RunStatistics statistics;
  util::DriveTable drives;
  CleanupRun run;

  void SetRules(std::initializer_list<Rule> rules, uint8_t scanMode = config::kScanAll);
  int Position(char letter) const { return drives.PositionOf(letter); }
};

}  // namespace vk::run::test
