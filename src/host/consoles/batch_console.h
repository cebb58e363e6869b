// The console of an unattended run without a terminal (cron, scripts, CI). Nothing is shown and
// there is no mouse; the keyboard stays empty, and when the program waits for a key it reads Esc,
// so a question nobody can answer is always declined. Delays do not really wait. What the program
// reports for the caller goes to standard error, and at the end the final DOS screen goes to
// standard output, both as plain UTF-8 text.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>

#include "pc/host.h"

namespace vk::host {

class BatchConsole : public pc::Host {
 public:
  // `out` receives the final screen, `err` the reported lines.
  explicit BatchConsole(pc::Adapter adapter = pc::Adapter::kVga, std::FILE* out = stdout,
                        std::FILE* err = stderr);

  pc::Adapter adapter() const override { return adapter_; }
  bool mousePresent() const override { return false; }
  void Present(const pc::Video&, const pc::Mouse&, bool) override {}
  void PumpInput(pc::Keyboard& keyboard, pc::Mouse& mouse, int waitMs) override;
  // Real time since the start plus every delay the program asked for.
  uint64_t TickMs() override;
  void SleepMs(int ms) override;
  pc::DateTime Now() override;
  void Tone(int) override {}
  void Report(std::string_view line) override;
  void Finish(const pc::Video& video) override;
  [[noreturn]] void Exit(int code) override;

 private:
  pc::Adapter adapter_;
  std::FILE* out_;
  std::FILE* err_;
  std::chrono::steady_clock::time_point start_;
  uint64_t sleptMs_ = 0;
};

}  // namespace vk::host
