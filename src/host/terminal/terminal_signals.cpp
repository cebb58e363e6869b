/*
 * Fills one static record, then installs handlers that read it. Arming sets `active` after the
 * other fields and before the first handler goes in. Ending signals and RestoreArmedTerminal share
 * Restore, which clears `active`, so the terminal is put back once. Disarming reinstates the
 * earlier handlers before it clears the descriptors.
 */
#include "host/terminal/terminal_signals.h"

#include <signal.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

namespace vk::host {
namespace {

constexpr std::array<int, 9> kEndingSignals = {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGSEGV,
                                               SIGBUS,  SIGFPE, SIGILL, SIGABRT};

// Everything the handlers use; written only while no handler is installed.
struct Armed {
  volatile sig_atomic_t active = 0;
  int terminalFd = -1;
  int wakeFd = -1;
  termios saved{};
  char restore[512] = {};
  size_t restoreLength = 0;
  std::array<struct sigaction, kEndingSignals.size()> previous{};
  struct sigaction previousWinch {};
};

// Arming calls this before installing a handler, so the record is already constructed when a
// signal needs it.
Armed& State() {
  static Armed state;
  return state;
}

void WriteAll(int fd, const char* data, size_t length) {
  while (length > 0) {
    ssize_t n = write(fd, data, length);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    data += n;
    length -= static_cast<size_t>(n);
  }
}

void Restore() {
  Armed& state = State();
  if (state.active != 0) {
    // Cleared before the writing, so another signal arriving midway does not start the output
    // again.
    state.active = 0;
    WriteAll(state.terminalFd, state.restore, state.restoreLength);
    tcsetattr(state.terminalFd, TCSAFLUSH, &state.saved);
  }
}

void OnEndingSignal(int signal) {
  Restore();
  // The handler was installed with SA_RESETHAND: raised again, the signal takes its default
  // course as soon as this handler returns.
  raise(signal);
}

void OnWindowChange(int) {
  // The handler can run between a failed call and its errno check, so write must not leave its own
  // error behind.
  int saved = errno;
  Armed& state = State();
  if (state.wakeFd >= 0) {
    char byte = 'w';
    // The result does not matter: if the pipe is full, the bytes in it already announce a change.
    [[maybe_unused]] ssize_t n = write(state.wakeFd, &byte, 1);
  }
  errno = saved;
}

}  // namespace

bool ArmTerminalSignals(int terminalFd, const termios& saved, std::string_view restoreBytes,
                        int wakeFd) {
  Armed& state = State();
  // More than 512 bytes are refused, not cut, as half a sequence would garble the terminal.
  if (state.active != 0 || restoreBytes.size() > sizeof state.restore) return false;
  state.terminalFd = terminalFd;
  state.wakeFd = wakeFd;
  state.saved = saved;
  std::memcpy(state.restore, restoreBytes.data(), restoreBytes.size());
  state.restoreLength = restoreBytes.size();
  state.active = 1;

  struct sigaction action {};
  sigemptyset(&action.sa_mask);
  action.sa_handler = OnEndingSignal;
  action.sa_flags = SA_RESETHAND;
  for (size_t i = 0; i < kEndingSignals.size(); ++i)
    sigaction(kEndingSignals[i], &action, &state.previous[i]);

  struct sigaction winch {};
  sigemptyset(&winch.sa_mask);
  winch.sa_handler = OnWindowChange;
  winch.sa_flags = SA_RESTART;
  sigaction(SIGWINCH, &winch, &state.previousWinch);
  return true;
}

void RestoreArmedTerminal() {
  Restore();
}

void DisarmTerminalSignals() {
  Armed& state = State();
  // After Restore `active` is 0 but the handlers are still installed; terminalFd shows that they
  // remain to be removed.
  if (state.active == 0 && state.terminalFd < 0) return;
  for (size_t i = 0; i < kEndingSignals.size(); ++i)
    sigaction(kEndingSignals[i], &state.previous[i], nullptr);
  sigaction(SIGWINCH, &state.previousWinch, nullptr);
  state.active = 0;
  state.terminalFd = -1;
  state.wakeFd = -1;
}

}  // namespace vk::host
