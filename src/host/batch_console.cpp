#include "host/batch_console.h"

#include <cstdlib>
#include <ctime>
#include <string>

#include "host/screen_text.h"
#include "pc/keyboard.h"

namespace vk::host {

BatchConsole::BatchConsole(pc::Adapter adapter, std::FILE* out)
    : adapter_(adapter), out_(out), start_(std::chrono::steady_clock::now()) {}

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
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  std::tm local{};
  localtime_r(&now.tv_sec, &local);
  pc::DateTime out;
  out.year = local.tm_year + 1900;
  out.month = local.tm_mon + 1;
  out.day = local.tm_mday;
  out.hour = local.tm_hour;
  out.minute = local.tm_min;
  out.second = local.tm_sec;
  out.hundredths = static_cast<int>(now.tv_nsec / 10'000'000);
  out.weekday = local.tm_wday;
  return out;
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
