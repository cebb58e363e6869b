/*
 * Checks that a program out of memory gives its terminal back, prints its message and leaves with
 * the agreed exit code. Each case runs in a child process, where the terminal handlers and the
 * out-of-memory end are set up before the address space is limited. The terminal's descriptor and
 * standard error are one pipe, so the parent also sees the order of the two texts.
 */
#include "host/launch/out_of_memory.h"

#include <sys/resource.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "host/terminal/terminal_signals.h"

namespace vk::host {
namespace {

constexpr char kRestore[] = "<terminal given back>";

// Lets the process have only a little more address space than it uses now.
void LimitAddressSpace() {
  // The first number in statm is the total program size in pages; 256 MiB are added to it below.
  long pages = 0;
  if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(statm, "%ld", &pages) != 1) pages = 0;
    std::fclose(statm);
  }
  const rlim_t limit =
      static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + (256u << 20);
  const rlimit cap{limit, limit};
  setrlimit(RLIMIT_AS, &cap);
}

// Allocates until memory runs out, where no exception may leave.
void ExhaustMemory() noexcept {
  // std::bad_alloc cannot leave a noexcept function, so the failure ends in std::terminate.
  std::vector<std::unique_ptr<char[]>> blocks;
  for (;;) {
    blocks.emplace_back(new char[16u << 20]);
    *static_cast<volatile char*>(blocks.back().get()) = 1;
  }
}

// What the child wrote to its "terminal", which is its standard error too.
std::string Drain(int fd) {
  std::string out;
  char buffer[4096];
  ssize_t n = 0;
  while ((n = read(fd, buffer, sizeof buffer)) > 0) out.append(buffer, static_cast<size_t>(n));
  return out;
}

TEST(OutOfMemoryDeathTest, EndsWithTheTerminalGivenBackThenTheMessageAndCodeOne) {
  struct Case {
    const char* name;
    void (*run)();
  };
  const Case cases[] = {
      {"an allocation nobody can catch", [] { ExhaustMemory(); }},
      {"the end the start-up calls when it caught the failure", [] { EndOutOfMemory(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    EXPECT_EXIT(
        {
          dup2(pipeFds[1], STDERR_FILENO);
          ArmTerminalSignals(pipeFds[1], termios{}, kRestore, -1);
          InstallOutOfMemoryEnd();
          LimitAddressSpace();
          c.run();
        },
        ::testing::ExitedWithCode(kExitOutOfMemory), "");
    // The parent's write end must go first, or Drain would wait for an end of file that does not
    // come.
    close(pipeFds[1]);
    const std::string written = Drain(pipeFds[0]);
    close(pipeFds[0]);
    EXPECT_EQ(written, std::string(kRestore) +
                           "VESKARO: Zu wenig Arbeitsspeicher – das Programm wurde beendet.\n");
  }
}

}  // namespace
}  // namespace vk::host
