// What the viewer tests share: a PC whose script hands each key to the program only when it
// waits for one (so that boxes which drop keys typed ahead still get theirs), keeps the screen
// wherever the script asks for a look, and prints to a file; drive C: on a temporary tree; the
// window kit, the bottom line and the program's one Viewer.
#pragma once

#include <cstdint>
#include <cstdio>
#include <deque>
#include <fstream>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "codepage/cp437.h"
#include "host/consoles/headless_console.h"
#include "host/consoles/screen_text.h"
#include "pc/keys.h"
#include "pc/pc.h"
#include "screen/font_loader.h"
#include "screen/window_kit.h"
#include "support/drive_c.h"
#include "support/temp_dir.h"
#include "toolkit/screen.h"
#include "util/bottom_line.h"
#include "viewer/viewer.h"

namespace vk::viewer::test {

namespace key = pc::key;

inline std::string Repeat(std::string_view utf8, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += utf8;
  return text;
}

// Lines "LINE0001" … with CR LF.
inline std::string NumberedLines(int count) {
  std::string text;
  for (int i = 1; i <= count; ++i) {
    char line[24];
    std::snprintf(line, sizeof line, "LINE%04d\r\n", i % 10000);
    text += line;
  }
  return text;
}

inline pc::KeyCode Letter(char c) {
  return pc::KeyOfChar(static_cast<uint8_t>(c));
}

// Keys and mouse events handed over one per wait for input; mouse events also when the program
// only looks (while it follows a held button or scans far). A look keeps a copy of the screen as
// the program shows it when it next waits.
//
// For the far scans: a key may come while the program only looks for input, a look may be
// taken while it is busy, and the clock may move on each time the program reads it, as if it
// worked that long in between.
class StepConsole : public host::HeadlessConsole {
 public:
  using HeadlessConsole::HeadlessConsole;
  void Key(pc::KeyCode key) { steps_.push_back(Step{Step::kKey, key, {}}); }
  void Mouse(pc::MouseEvent::Kind kind, int row, int col, uint8_t button = pc::kLeftButton) {
    steps_.push_back(Step{Step::kMouse, 0, pc::MouseEvent{kind, button, row - 1, col - 1}});
  }
  // A key typed while the program is busy: handed over when it next looks for input (at a wait
  // too, when it never looked).
  void KeyWhileBusy(pc::KeyCode key) { steps_.push_back(Step{Step::kBusyKey, key, {}}); }
  // Returns the number of the look.
  std::size_t Look() {
    steps_.push_back(Step{Step::kLook, 0, {}});
    return looks_++;
  }
  // A look taken when the program looks for input at least `afterMs` after the step before was
  // handed over (or when it next waits, if that comes first).
  std::size_t LookWhileBusy(uint64_t afterMs) {
    steps_.push_back(Step{Step::kBusyLook, 0, {}, afterMs});
    return looks_++;
  }
  // Each read of the clock finds it `ms` later.
  void SetWorkPerClockReadMs(int ms) { workPerClockReadMs_ = ms; }
  uint64_t TickMs() override {
    HeadlessConsole::SleepMs(workPerClockReadMs_);
    return HeadlessConsole::TickMs();
  }
  const pc::Video& Seen(std::size_t look) const { return seen_.at(look); }
  std::size_t stepsLeft() const { return steps_.size(); }
  std::size_t seen() const { return seen_.size(); }

  // The waits of 100 ms and more, each with the screen as it stood.
  struct Pause {
    int ms = 0;
    pc::Video screen;
  };
  const std::vector<Pause>& pauses() const { return pauses_; }
  void SleepMs(int ms) override {
    if (ms >= 100 && video_ != nullptr) pauses_.push_back(Pause{ms, *video_});
    HeadlessConsole::SleepMs(ms);
  }

  void Present(const pc::Video& video, const pc::Mouse& mouse, bool force) override {
    video_ = &video;
    HeadlessConsole::Present(video, mouse, force);
  }

  void PumpInput(pc::Keyboard& keyboard, pc::Mouse& mouse, int waitMs) override {
    const bool waiting = waitMs < 0;
    while (!steps_.empty() &&
           (steps_.front().kind == Step::kLook || steps_.front().kind == Step::kBusyLook)) {
      const Step& look = steps_.front();
      if (look.kind == Step::kLook && !waiting) break;
      if (look.kind == Step::kBusyLook && !waiting && nowMs() - handedMs_ < look.afterMs) break;
      seen_.push_back(*video_);
      Handed();
    }
    if (!steps_.empty()) {
      const Step& step = steps_.front();
      if ((step.kind == Step::kKey && waiting) || step.kind == Step::kBusyKey) {
        keyboard.Push(step.key);
        Handed();
        return;
      }
      if (step.kind == Step::kMouse && (waiting || keyboard.Empty())) {
        mouse.Report(step.mouse);
        Handed();
        return;
      }
    }
    HeadlessConsole::PumpInput(keyboard, mouse, waitMs);
  }

 private:
  struct Step {
    enum Kind : uint8_t { kKey, kMouse, kLook, kBusyKey, kBusyLook } kind;
    pc::KeyCode key;
    pc::MouseEvent mouse;
    uint64_t afterMs = 0;
  };
  void Handed() {
    steps_.pop_front();
    handedMs_ = nowMs();
  }
  std::deque<Step> steps_;
  std::vector<pc::Video> seen_;
  std::vector<Pause> pauses_;
  std::size_t looks_ = 0;
  const pc::Video* video_ = nullptr;
  int workPerClockReadMs_ = 0;
  uint64_t handedMs_ = 0;  // when the last step was handed over
};

struct ViewerTest : ::testing::Test {
  // LPT1 goes to `lpt1`, by default to the file lpt1.out beside the drive.
  explicit ViewerTest(std::string lpt1 = {}, pc::Adapter adapter = pc::Adapter::kVga)
      : lpt1Target(lpt1.empty() ? out.Path("lpt1.out") : std::move(lpt1)),
        console(host::HeadlessConsole::Options{adapter}) {}

  vk::test::TempDir c;
  vk::test::TempDir out;
  std::string lpt1Target;
  StepConsole console;
  pc::Pc pc{console, Config(), {}};
  tk::Screen screen{pc};
  screen::ScreenFont font{screen};
  screen::WindowKit kit{screen, font};
  util::BottomLine bottomLine;
  Viewer viewer{kit, bottomLine};

  // The standard window at 25 rows: outer 5, 4, 75, 22; the text area columns 6..74, rows 5..21.
  static constexpr int kAreaLeft = 6;
  static constexpr int kAreaTop = 5;
  static constexpr int kAreaWidth = 69;

  dos::Config Config() {
    dos::Config config = vk::test::DriveC(c);
    config.lpt[0] = lpt1Target;
    return config;
  }

  // --- the script ------------------------------------------------------------------------------
  void Keys(std::initializer_list<pc::KeyCode> keys) {
    for (pc::KeyCode k : keys) console.Key(k);
  }
  // Each character of the UTF-8 text typed as its key.
  void Type(std::string_view utf8) {
    for (char ch : codepage::Cp437(utf8)) console.Key(pc::KeyOfChar(static_cast<uint8_t>(ch)));
  }
  void Click(int row, int col, uint8_t button = pc::kLeftButton) {
    console.Mouse(pc::MouseEvent::Kind::kPress, row, col, button);
    console.Mouse(pc::MouseEvent::Kind::kRelease, row, col, button);
  }
  // Presses the left button at one cell, moves to another and lets go there.
  void Drag(int row, int col, int toRow, int toCol) {
    console.Mouse(pc::MouseEvent::Kind::kPress, row, col);
    console.Mouse(pc::MouseEvent::Kind::kMove, toRow, toCol);
    console.Mouse(pc::MouseEvent::Kind::kRelease, toRow, toCol);
  }
  std::size_t Look() { return console.Look(); }
  // Ctrl J L: goes to the line of that number.
  void GoToLine(std::string_view number) {
    Keys({key::kCtrlJ, Letter('l')});
    Type(number);
    Keys({key::kEnter});
  }
  // A look with the go-to prompt open (Number reads the top line's number off it); the view and
  // its slider stay as they are.
  std::size_t LookAtNumber() {
    Keys({key::kCtrlJ, Letter('l')});
    const std::size_t look = Look();
    Keys({key::kEsc});
    return look;
  }

  // --- running ---------------------------------------------------------------------------------
  void View(std::string_view dosPath) {
    viewer.ViewFile(codepage::Cp437(dosPath), 5, 4, 75, screen.Rows() - 3);
  }
  // Makes the file on drive C: and views it; Esc is appended to the script.
  void ViewFileWith(std::string_view content, std::string_view name = "A.TXT") {
    c.File(name, content);
    console.Key(key::kEsc);
    View("C:\\" + std::string(name));
  }

  // --- what was seen ---------------------------------------------------------------------------
  const pc::Video& Seen(std::size_t look) const { return console.Seen(look); }
  // The number the go-to prompt shows: the top line's (LookAtNumber).
  static std::string Number(const pc::Video& v) { return host::TextAt(v, 12, 44, 6); }
  // The cells of a row as code page 437 bytes.
  static std::string Bytes(const pc::Video& v, int row, int col, int count) {
    std::string bytes;
    for (int k = 0; k < count; ++k)
      bytes.push_back(static_cast<char>(host::CharAt(v, row, col + k)));
    return bytes;
  }
  // Row r (from 1) of the text area as bytes.
  static std::string AreaRow(const pc::Video& v, int r, int width = kAreaWidth) {
    return Bytes(v, kAreaTop + r - 1, kAreaLeft, width);
  }
  static std::string Padded(std::string_view text, int width = kAreaWidth) {
    std::string row(text);
    row.resize(static_cast<std::size_t>(width), ' ');
    return row;
  }
  bool SawSomewhere(std::string_view utf8) const {
    for (std::size_t i = 0; i < console.seen(); ++i)
      if (host::ScreenContains(console.Seen(i), utf8)) return true;
    return false;
  }

  std::vector<pc::Cell> Cells() const {
    std::vector<pc::Cell> cells;
    for (int row = 0; row < pc.video().rows(); ++row)
      for (int col = 0; col < pc.video().columns(); ++col) cells.push_back(pc.video().At(row, col));
    return cells;
  }

  std::string Printed() const { return out.Exists("lpt1.out") ? out.Read("lpt1.out") : ""; }
};

}  // namespace vk::viewer::test
