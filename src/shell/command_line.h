// The DOS command line: parameter 1 selects a drive ("C:", "C:\TEMP") or all drives ("ALLE"),
// and "AUTO" as parameter 2 makes a run with a drive unattended.
#pragma once

#include <string_view>

namespace vk::shell {

struct DriveSelection {
  enum class Kind { kNone, kDrive, kAllDrives };
  Kind kind = Kind::kNone;
  char letter = 0;  // 'A'..'Z' for kDrive

  bool Any() const { return kind != Kind::kNone; }
  friend bool operator==(const DriveSelection&, const DriveSelection&) = default;
};

struct CommandLine {
  DriveSelection selection;
  bool unattended = false;
};

// Both parameters are compared in upper case, cut to 10 characters and trimmed of blanks.
CommandLine ParseCommandLine(std::string_view param1, std::string_view param2);

}  // namespace vk::shell
