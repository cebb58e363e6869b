#include "config/setup_file.h"

#include <array>
#include <cstring>

#include "util/dos_files.h"
#include "util/drives.h"

namespace vk::config {

namespace {

constexpr std::string_view kSetupName = "\\VESKARO.CFG";
// The new file is written under this name first; it is a valid DOS name in the same directory.
constexpr std::string_view kTemporaryName = "\\VESKARO.$$$";

template <typename Report>
void Tell(SetupFileMessages* messages, Report report) {
  if (messages != nullptr) report(*messages);
}

// Writes the record to a new file and closes it; false, and no file left, when any byte did not
// get there.
bool WriteRecord(dos::Dos& dos, const std::string& path, const SettingsRecord& settings) {
  const int handle = dos.Create(path);
  if (handle < 0) return false;
  bool written =
      dos.Write(handle, &settings, kSettingsSize) == static_cast<int64_t>(kSettingsSize) &&
      dos.LastError() == dos::kOk;
  written = dos.Close(handle) && written;
  if (!written) util::EraseFile(dos, path);
  return written;
}

}  // namespace

std::string SetupFilePath(std::string_view programDir) {
  return std::string(programDir) + std::string(kSetupName);
}

bool LoadSetupFile(dos::Dos& dos, std::string_view programDir, Configuration& configuration,
                   SetupFileMessages* messages) {
  if (programDir.empty() || !util::DriveReady(dos, programDir[0])) {
    Tell(messages, [](SetupFileMessages& m) { m.DriveNotReady(); });
    return false;
  }
  const std::string path = SetupFilePath(programDir);
  if (!util::FileExists(dos, path)) {
    Tell(messages, [&](SetupFileMessages& m) { m.FileNotFound(programDir); });
    return false;
  }
  const int handle = dos.Open(path, dos::Access::kRead);
  if (handle < 0) {
    dos.ClearError();
    Tell(messages, [&](SetupFileMessages& m) { m.FileUnreadable(path); });
    return false;
  }
  std::array<uint8_t, kSettingsSize> bytes{};
  int64_t got = 0;
  if (dos.Seek(handle, 0, dos::SeekFrom::kStart) == 0) {
    got = dos.Read(handle, bytes.data(), bytes.size());
  }
  dos.Close(handle);
  dos.ClearError();
  // What could be read replaces the start of the record; the rest keeps its value.
  if (got > 0) std::memcpy(&configuration.settings, bytes.data(), static_cast<std::size_t>(got));
  NormalizeModes(configuration.settings);
  configuration.setupFileUsed = true;
  Tell(messages, [](SetupFileMessages& m) { m.Loaded(); });
  return true;
}

bool SaveSetupFile(dos::Dos& dos, std::string_view programDir, Configuration& configuration,
                   SetupFileMessages* messages) {
  if (programDir.empty() ||
      !util::DriveHasRoom(dos, programDir[0], static_cast<int64_t>(kSettingsSize))) {
    Tell(messages, [](SetupFileMessages& m) { m.NoRoom(); });
    return false;
  }
  const std::string path = SetupFilePath(programDir);
  const std::string temporary = std::string(programDir) + std::string(kTemporaryName);
  bool saved = WriteRecord(dos, temporary, configuration.settings);
  if (saved && !dos.Rename(temporary, path)) {
    util::EraseFile(dos, temporary);
    saved = false;
  }
  if (!saved) {
    dos.ClearError();
    Tell(messages, [&](SetupFileMessages& m) { m.WriteFailed(path); });
    return false;
  }
  dos.ClearError();
  Tell(messages, [&](SetupFileMessages& m) { m.Saved(path); });
  configuration.setupFileUsed = true;
  return true;
}

}  // namespace vk::config
