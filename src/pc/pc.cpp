#include "pc/pc.h"

#include <cstdlib>

namespace vk::pc {

Pc::Pc(Host& host, dos::Config dosConfig, std::vector<std::string> dosArgs)
    : host_(host),
      video_(host.adapter()),
      dos_(std::make_unique<dos::Dos>(std::move(dosConfig))),
      args_(std::move(dosArgs)) {
  mouse_.SetPresent(host.mousePresent());
  mouse_.Confine(0, 0, video_.rows() - 1, video_.columns() - 1);
  // The driver's reset puts the pointer in the middle of the screen.
  mouse_.SetPosition(video_.rows() / 2, video_.columns() / 2);
}

std::string Pc::Param(int k) const {
  if (k < 1 || k > ParamCount()) return {};
  return args_[static_cast<size_t>(k - 1)];
}

void Pc::PollInput() {
  host_.Present(video_, mouse_, false);
  host_.PumpInput(keyboard_, mouse_, 0);
}

bool Pc::KeyAvailable() {
  if (keyboard_.Empty()) PollInput();
  return !keyboard_.Empty();
}

KeyCode Pc::ReadKey() {
  while (keyboard_.Empty()) {
    host_.Present(video_, mouse_, true);
    host_.PumpInput(keyboard_, mouse_, -1);
  }
  return keyboard_.Pop();
}

bool Pc::InputAvailable() {
  if (keyboard_.Empty() && !mouse_.HasEvent()) PollInput();
  return !keyboard_.Empty() || mouse_.HasEvent();
}

void Pc::WaitForInput() {
  while (keyboard_.Empty() && !mouse_.HasEvent()) {
    host_.Present(video_, mouse_, true);
    host_.PumpInput(keyboard_, mouse_, -1);
  }
}

void Pc::Terminate(int exitCode) {
  host_.Present(video_, mouse_, true);
  // The host exits without ending the DOS: the files it deleted must be freed first.
  dos_->Settle();
  host_.Finish(video_);
  host_.Exit(exitCode);
  std::abort();  // a host that returned from Exit
}

void Pc::Delay(int ms) {
  host_.Present(video_, mouse_, false);
  if (ms > 0) host_.SleepMs(ms);
}

}  // namespace vk::pc
