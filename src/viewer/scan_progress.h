// The progress of a command that may scan far through the file (End, going to a line, search
// and search again), as the browser's scan watch. While the command runs the mouse pointer shows
// the wait glyph; once its scans have run for half a second on the PC's clock, a line on the
// window's bottom frame says what they do and how far they are (" Suche ... 37 %  <Esc> Abbruch
// "), and the cells it covers come back when the command is over.
//
// Esc or a mouse click stops the scans. The input is looked at every few milliseconds of work,
// not for every buffer; the key or click that stopped the scan is taken and does nothing else,
// other keys typed meanwhile stay for after it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pc/video.h"
#include "screen/window_kit.h"
#include "viewer/scan_watch.h"

namespace vk::viewer {

class ScanProgress : public ScanWatch {
 public:
  // How long the scans run before the line shows, and how often they look at the input.
  static constexpr uint64_t kQuietMs = 500;
  static constexpr uint64_t kInputLookMs = 10;

  // Where the line goes: at most `width` cells from (row, col) on, in `attr`.
  struct Place {
    int row = 1;
    int col = 1;
    int width = 0;
    uint8_t attr = 0;
  };

  explicit ScanProgress(screen::WindowKit& kit) : kit_(kit) {}
  ScanProgress(const ScanProgress&) = delete;
  ScanProgress& operator=(const ScanProgress&) = delete;

  // A command's scans begin: they are watched from now on.
  void Start(const Place& place);
  // They are over: the line's cells and the pointer are as they were before Start, and the scans
  // are no longer watched. True when no scan was stopped.
  bool Finish();

  bool Going(ScanKind kind, uint64_t done, uint64_t total) override;
  bool stopped() const override { return state_ == State::kStopped; }

 private:
  enum class State : uint8_t {
    kIdle,     // no command under way: every scan runs to its end
    kQuiet,    // under way, the line not shown yet
    kShown,    // under way, the line shown
    kStopped,  // Esc or a click stopped the command's scans
  };

  // Takes what came in; true when it was Esc or a click.
  bool StopAsked();
  void Show(ScanKind kind, uint64_t done, uint64_t total);
  // Puts back the cells the line covers from `from` on.
  void Uncover(std::size_t from);

  screen::WindowKit& kit_;
  State state_ = State::kIdle;
  Place place_;
  uint64_t startMs_ = 0;
  uint64_t lookedMs_ = 0;           // when the input was last looked at
  std::string shown_;               // the line as it stands
  std::vector<pc::Cell> under_;     // the cells of the place, as they were before the line
  pc::Cell pointer_;                // the mouse pointer's character and attribute before Start
  bool fontPointerWaited_ = false;  // whether the font's pointer glyph was the wait glyph already
};

}  // namespace vk::viewer
