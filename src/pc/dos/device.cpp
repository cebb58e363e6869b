#include "pc/dos/device.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>

#include "pc/dos/dos.h"
#include "pc/dos/host_words.h"

extern char** environ;

namespace vk::dos {

namespace {

constexpr std::string_view kDefaultPrinterCommand = "lp -o raw";

class NulSink : public DeviceSink {
 public:
  bool Write(const void*, std::size_t, int&) override { return true; }
  int Close() override { return kOk; }
};

bool WriteAll(int fd, const void* data, std::size_t count, int& error) {
  if (dos::WriteAll(fd, data, count)) return true;
  error = kWriteFault;
  return false;
}

class FileSink : public DeviceSink {
 public:
  explicit FileSink(UniqueFd fd) : fd_(std::move(fd)) {}
  bool Write(const void* data, std::size_t count, int& error) override {
    return WriteAll(fd_.get(), data, count, error);
  }
  int Close() override { return ::close(fd_.Release()) == 0 ? kOk : kWriteFault; }

 private:
  UniqueFd fd_;
};

class CommandSink : public DeviceSink {
 public:
  CommandSink(UniqueFd input, pid_t pid) : input_(std::move(input)), pid_(pid) {}
  ~CommandSink() override {
    if (pid_ > 0) Close();
  }
  bool Write(const void* data, std::size_t count, int& error) override {
    return WriteAll(input_.get(), data, count, error);
  }
  int Close() override {
    input_.Reset();
    int status = 0;
    pid_t done = 0;
    do {
      done = ::waitpid(pid_, &status, 0);
    } while (done < 0 && errno == EINTR);
    pid_ = 0;
    return done > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0 ? kOk : kWriteFault;
  }

 private:
  UniqueFd input_;
  pid_t pid_ = 0;
};

bool CommandOnPath(std::string_view command) {
  const char* path = std::getenv("PATH");
  std::string_view dirs = path != nullptr ? path : "/usr/bin:/bin";
  while (true) {
    const std::size_t colon = dirs.find(':');
    const std::string_view dir = dirs.substr(0, colon);
    std::string candidate(dir.empty() ? std::string_view(".") : dir);
    candidate.push_back('/');
    candidate.append(command);
    if (::access(candidate.c_str(), X_OK) == 0) return true;
    if (colon == std::string_view::npos) return false;
    dirs.remove_prefix(colon + 1);
  }
}

// Runs the user's configured printer command through the shell, its input a pipe from us, its
// output and errors to /dev/null, so nothing it says reaches the screen.
std::unique_ptr<DeviceSink> SpawnCommand(const std::string& command, int& error) {
  int pipeFds[2];
  if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
    error = kNotReady;
    return nullptr;
  }
  UniqueFd readEnd(pipeFds[0]);
  UniqueFd writeEnd(pipeFds[1]);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, readEnd.get(), 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none;
  sigemptyset(&none);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  sigaddset(&defaults, SIGINT);
  sigaddset(&defaults, SIGQUIT);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  const char* argv[] = {"/bin/sh", "-c", command.c_str(), nullptr};
  pid_t pid = 0;
  const int spawned =
      posix_spawn(&pid, "/bin/sh", &actions, &attributes, const_cast<char* const*>(argv), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  if (spawned != 0) {
    error = kNotReady;
    return nullptr;
  }
  return std::make_unique<CommandSink>(std::move(writeEnd), pid);
}

std::unique_ptr<DeviceSink> OpenTarget(const std::string& target, int& error) {
  if (!target.empty() && target.front() == '|') return SpawnCommand(target.substr(1), error);
  UniqueFd fd(::open(target.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY, 0666));
  if (!fd.valid()) {
    error = kNotReady;
    return nullptr;
  }
  return std::make_unique<FileSink>(std::move(fd));
}

}  // namespace

Device DeviceOf(std::string_view component) {
  const std::string_view name = component.substr(0, component.find('.'));
  if (name == "NUL") return Device::kNul;
  if (name == "PRN" || name == "LPT1") return Device::kLpt1;
  if (name == "LPT2") return Device::kLpt2;
  if (name == "LPT3") return Device::kLpt3;
  return Device::kNone;
}

std::string_view DeviceName(Device device) {
  switch (device) {
    case Device::kNul:
      return "NUL";
    case Device::kLpt1:
      return "LPT1";
    case Device::kLpt2:
      return "LPT2";
    case Device::kLpt3:
      return "LPT3";
    case Device::kNone:
      break;
  }
  return "";
}

std::unique_ptr<DeviceSink> OpenDevice(Device device, const std::array<std::string, 3>& lptTargets,
                                       int& error) {
  if (device == Device::kNul) return std::make_unique<NulSink>();
  const auto port =
      static_cast<std::size_t>(static_cast<int>(device) - static_cast<int>(Device::kLpt1));
  if (port >= lptTargets.size()) {
    error = kInvalidFunction;
    return nullptr;
  }
  const std::string& target = lptTargets[port];
  if (!target.empty()) return OpenTarget(target, error);
  if (port == 0 && CommandOnPath("lp"))
    return SpawnCommand(std::string(kDefaultPrinterCommand), error);
  error = kNotReady;
  return nullptr;
}

}  // namespace vk::dos
