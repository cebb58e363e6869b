#include "shell/command_line.h"

#include <string>

#include "codepage/cp437.h"
#include "util/text.h"

namespace vk::shell {

namespace {

constexpr std::size_t kMaxParameter = 10;

std::string Normalized(std::string_view parameter) {
  std::string value = util::Cut(codepage::UpperCp437(parameter), kMaxParameter);
  util::StripChar(value, ' ', util::kTrimBoth);
  return value;
}

}  // namespace

CommandLine ParseCommandLine(std::string_view param1, std::string_view param2) {
  const std::string first = Normalized(param1);
  const std::string second = Normalized(param2);
  CommandLine line;
  if (first == "ALLE") {
    line.selection.kind = DriveSelection::Kind::kAllDrives;
  } else if (first.find(':') == 1 && first[0] >= 'A' && first[0] <= 'Z') {
    line.selection.kind = DriveSelection::Kind::kDrive;
    line.selection.letter = first[0];
  }
  line.unattended = second == "AUTO" && line.selection.Any();
  return line;
}

}  // namespace vk::shell
