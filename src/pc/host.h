// What the PC needs from the machine it runs on: showing the screen, input, time and sound.
// The hosts in src/host implement it (terminal, headless, batch); the program never sees them.
#pragma once

#include <cstdint>
#include <string_view>

#include "pc/video.h"

namespace vk::pc {

class Keyboard;
class Mouse;

// Local date and time as the DOS clock gives it. weekday: 0 = Sunday … 6 = Saturday.
struct DateTime {
  int year = 1980, month = 1, day = 1;
  int hour = 0, minute = 0, second = 0, hundredths = 0;
  int weekday = 2;
};

class Host {
 public:
  virtual ~Host() = default;

  // The adapter this host offers; fixed for the host's life.
  virtual Adapter adapter() const = 0;
  virtual bool mousePresent() const = 0;

  // Shows the screen. Without `force` a host may skip the frame to keep its rate down; the PC
  // forces a frame before it waits for input.
  virtual void Present(const Video& video, const Mouse& mouse, bool force) = 0;

  // Moves pending input into the keyboard queue and the mouse driver. Waits at most `waitMs`
  // for input to arrive (0: only what is there; negative: until something arrives).
  virtual void PumpInput(Keyboard& keyboard, Mouse& mouse, int waitMs) = 0;

  // Time: a monotonic millisecond tick, a sleep, and the local date and time.
  virtual uint64_t TickMs() = 0;
  virtual void SleepMs(int ms) = 0;
  virtual DateTime Now() = 0;

  // The speaker: a tone in Hz, 0 for silence.
  virtual void Tone(int hz) = 0;

  // A line (code page 437) for whoever started the program and sees no screen — a script,
  // cron: a console without a screen writes it to standard error. A console with a screen
  // has nothing to add, since the program has said it on the screen.
  virtual void Report(std::string_view line) { (void)line; }

  // The program is ending: give the terminal back and leave the final DOS screen visible.
  // Called once, also before an exit with an error code.
  virtual void Finish(const Video& video) = 0;

  // Ends the process with the exit code (after Finish). Test hosts throw instead, so a test can
  // observe a fatal stop.
  [[noreturn]] virtual void Exit(int code) = 0;
};

}  // namespace vk::pc
