// The virtual PC the program runs on: video adapter, keyboard, mouse, clock, speaker, memory
// probe and DOS. The program talks to nothing else; a host (src/host) brings it to a person.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "pc/dos/dos.h"
#include "pc/host.h"
#include "pc/keyboard.h"
#include "pc/mouse.h"
#include "pc/run_record.h"
#include "pc/video.h"

namespace vk::pc {

class Pc {
 public:
  // `dosArgs` is the DOS command line (the parameters after the program name).
  Pc(Host& host, dos::Config dosConfig, std::vector<std::string> dosArgs);

  Video& video() { return video_; }
  const Video& video() const { return video_; }
  Keyboard& keyboard() { return keyboard_; }
  Mouse& mouse() { return mouse_; }
  dos::Dos& dos() { return *dos_; }
  Host& host() { return host_; }

  // The DOS command line: parameter k (1-based), empty when missing; the parameter count.
  std::string Param(int k) const;
  int ParamCount() const { return static_cast<int>(args_.size()); }

  // --- input -------------------------------------------------------------------------------
  // True when a key is waiting (looks at the host's input first, without waiting).
  bool KeyAvailable();
  // Waits for a key and takes it.
  KeyCode ReadKey();
  // True when a key or a mouse button event is waiting.
  bool InputAvailable();
  // Waits until a key or mouse button event is waiting.
  void WaitForInput();
  // Fetches what the host has without waiting (mouse position and buttons stay current).
  void PollInput();

  // --- time and sound ----------------------------------------------------------------------
  void Delay(int ms);
  uint64_t TickMs() { return host_.TickMs(); }
  DateTime Now() { return host_.Now(); }
  void Sound(int hz) { host_.Tone(hz); }
  void NoSound() { host_.Tone(0); }

  // --- memory probe ------------------------------------------------------------------------
  // The largest block the program may still allocate. Large in real use; tests lower it to
  // reach the record list's guard.
  int64_t MaxAvail() const { return maxAvail_; }
  void SetMaxAvail(int64_t bytes) { maxAvail_ = bytes; }

  // A line for the one who started the program without seeing the screen (Host::Report).
  void Report(std::string_view line) { host_.Report(line); }

  // The record of the clean-up runs (not owned; none by default): what the program's runs
  // report goes there.
  void SetRunRecord(RunRecord* record) { runRecord_ = record; }
  void RecordRunStart(bool deleting) {
    if (runRecord_ != nullptr) runRecord_->RunStarted(deleting);
  }
  void RecordFile(std::string_view dosPath, uint64_t size, RunOutcome outcome) {
    if (runRecord_ != nullptr) runRecord_->FileDone(dosPath, size, outcome);
  }
  void RecordRunEnd() {
    if (runRecord_ != nullptr) runRecord_->RunEnded();
  }

  // Ends the program with an exit code, once the host has freed every file the DOS deleted; the
  // host gives the terminal back first.
  [[noreturn]] void Terminate(int exitCode);

  // Shows the screen now (before a wait, and at the end).
  void Present(bool force = true) { host_.Present(video_, mouse_, force); }

 private:
  Host& host_;
  Video video_;
  Keyboard keyboard_;
  Mouse mouse_;
  std::unique_ptr<dos::Dos> dos_;
  std::vector<std::string> args_;
  int64_t maxAvail_ = int64_t{1} << 30;
  RunRecord* runRecord_ = nullptr;
};

}  // namespace vk::pc
