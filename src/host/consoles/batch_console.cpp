#include "host/consoles/batch_console.h"

#include <cstdlib>
#include <ctime>
#include <string>

#include "codepage/cp437.h"
#include "host/consoles/date_time.h"
#include "host/consoles/screen_text.h"
#include "pc/keyboard.h"

namespace vk::host {

BatchConsole::BatchConsole(pc::Adapter adapter, std::FILE* out, std::FILE* err)
    : adapter_(adapter), out_(out), err_(err), start_(std::chrono::steady_clock::now()) {}

void BatchConsole::PumpInput(pc::Keyboard& keyboard, pc::Mouse& /*mouse*/, int waitMs) {
  if (waitMs < 0) {
    keyboard.Push(pc::key::kEsc);
  } else {
    SleepMs(waitMs);
  }
}

uint64_t BatchConsole::TickMs() {
  auto real = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now() - start_);
  return static_cast<uint64_t>(real.count()) + sleptMs_;
}

void BatchConsole::SleepMs(int ms) {
  if (ms > 0) sleptMs_ += static_cast<uint64_t>(ms);
}

pc::DateTime BatchConsole::Now() {
  return LocalNow();
}

void BatchConsole::Report(std::string_view line) {
  const std::string text = codepage::Utf8FromCp437(line) + "\n";
  std::fwrite(text.data(), 1, text.size(), err_);
  std::fflush(err_);
}

void BatchConsole::Finish(const pc::Video& video) {
  std::string text = PlainScreenText(video);
  std::fwrite(text.data(), 1, text.size(), out_);
  std::fflush(out_);
}

void BatchConsole::Exit(int code) {
  std::exit(code);
}

}  // namespace vk::host
