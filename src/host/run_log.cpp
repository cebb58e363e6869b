#include "host/run_log.h"

#include <fcntl.h>

#include <cerrno>
#include <cstring>

#include "host/printable_path.h"
#include "pc/dos/trash_info.h"

namespace vk::host {

std::string LogLine(std::time_t when, std::string_view outcome, uint64_t size,
                    std::string_view hostPath) {
  std::string line = dos::TrashDate(when);
  line += '\t';
  line += outcome;
  line += '\t';
  line += std::to_string(size);
  line += '\t';
  line += PrintablePath(hostPath);
  return line;
}

std::unique_ptr<RunLog> RunLog::Open(const std::string& target, ErrorLines& errors,
                                     std::string& reason) {
  if (target == "-") return std::unique_ptr<RunLog>(new RunLog(dos::UniqueFd(), &errors));
  dos::UniqueFd fd(
      ::open(target.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY, 0666));
  if (!fd.valid()) {
    reason = "--log: cannot open '" + target + "': " + std::strerror(errno);
    return nullptr;
  }
  return std::unique_ptr<RunLog>(new RunLog(std::move(fd), nullptr));
}

void RunLog::Write(std::time_t when, std::string_view outcome, uint64_t size,
                   std::string_view hostPath) {
  const std::string line = LogLine(when, outcome, size, hostPath);
  if (errors_ != nullptr) {
    errors_->Write(line);
  } else {
    WriteAllTo(fd_.get(), line + "\n");
  }
}

}  // namespace vk::host
