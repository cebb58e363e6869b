/*
 * Blocks SIGPIPE for the calling thread while it writes in a loop that carries on after short or
 * interrupted writes, then restores the signal mask.
 */
#include "hostfs/write_all.h"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

namespace vk::hostfs {

bool WriteAll(int fd, const void* data, std::size_t count) {
  sigset_t pipeSignal;
  sigset_t saved;
  sigemptyset(&pipeSignal);
  sigaddset(&pipeSignal, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipeSignal, &saved);
  sigset_t pending;
  sigpending(&pending);
  // A SIGPIPE that was pending before is not this function's to remove.
  const bool wasPending = sigismember(&pending, SIGPIPE) == 1;
  const auto* bytes = static_cast<const char*>(data);
  bool ok = true;
  while (count > 0) {
    const ssize_t put = ::write(fd, bytes, count);
    if (put < 0) {
      if (errno == EINTR) continue;
      ok = false;
      break;
    }
    if (put == 0) {
      errno = EIO;
      ok = false;
      break;
    }
    bytes += put;
    count -= static_cast<std::size_t>(put);
  }
  const int error = errno;
  if (!ok && error == EPIPE && !wasPending) {
    const struct timespec none {};
    // Takes the signal off without waiting; it must go before the mask is restored, which would
    // deliver it.
    sigtimedwait(&pipeSignal, nullptr, &none);
  }
  pthread_sigmask(SIG_SETMASK, &saved, nullptr);
  errno = error;
  return ok;
}

}  // namespace vk::hostfs
