#include "host/launch/out_of_memory.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>
#include <string_view>

#include "host/terminal/terminal_signals.h"

namespace vk::host {
namespace {

constexpr std::string_view kMessage =
    "VESKARO: Zu wenig Arbeitsspeicher – das Programm wurde beendet.\n";

void WriteError(std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = write(STDERR_FILENO, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    text.remove_prefix(static_cast<std::size_t>(n));
  }
}

[[noreturn]] void OnTerminate() {
  RestoreArmedTerminal();
  if (const std::exception_ptr pending = std::current_exception()) {
    try {
      std::rethrow_exception(pending);
    } catch (const std::bad_alloc&) {
      EndOutOfMemory();
    } catch (const std::exception& error) {
      WriteError("veskaro: unexpected error: ");
      WriteError(error.what());
      WriteError("\n");
    } catch (...) {
      WriteError("veskaro: unexpected error\n");
    }
  }
  std::abort();
}

}  // namespace

void EndOutOfMemory() {
  // Threads that run out at the same time end the program once, with one message.
  static std::atomic<bool> ending{false};
  if (ending.exchange(true)) {
    for (;;) ::pause();
  }
  RestoreArmedTerminal();
  WriteError(kMessage);
  std::_Exit(kExitOutOfMemory);
}

void InstallOutOfMemoryEnd() {
  std::set_terminate(OnTerminate);
}

}  // namespace vk::host
