#include "host/program_folders.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace vk::host {

namespace {

namespace fs = std::filesystem;

constexpr const char* kFontFile = "VESKARO.DRV";

// The folder of the user's settings: $XDG_CONFIG_HOME when it is an absolute path (relative ones
// are to be ignored), else ~/.config; empty without either.
fs::path ConfigHome(std::string_view xdgConfigHome, std::string_view home) {
  if (!xdgConfigHome.empty() && xdgConfigHome.front() == '/') return fs::path(xdgConfigHome);
  if (!home.empty()) return fs::path(home) / ".config";
  return {};
}

// Makes the folder and those above it that are missing, the new ones for the user alone.
bool MakeFolder(const fs::path& folder) {
  std::error_code error;
  if (fs::is_directory(folder, error)) return true;
  const fs::path parent = folder.parent_path();
  if (parent != folder && !MakeFolder(parent)) return false;
  return ::mkdir(folder.c_str(), 0700) == 0 || fs::is_directory(folder, error);
}

}  // namespace

ProgramFolders ChooseProgramFolders(const std::string& executable, std::string_view xdgConfigHome,
                                    std::string_view home) {
  std::error_code error;
  const fs::path binary = fs::canonical(executable, error);
  if (error) return {};
  const fs::path folder = binary.parent_path();
  const bool built =
      ::access(folder.c_str(), W_OK) == 0 && fs::is_regular_file(folder / kFontFile, error);
  if (built) return {};

  ProgramFolders folders;
  const fs::path data = fs::canonical(folder / ".." / "share" / "veskaro", error);
  if (!error && fs::is_directory(data, error)) folders.dataDirectory = data.string();
  const fs::path configHome = ConfigHome(xdgConfigHome, home);
  if (configHome.empty() || !MakeFolder(configHome / "veskaro")) return {};
  folders.programDirectory = (configHome / "veskaro").string();
  return folders;
}

ProgramFolders ProgramFoldersOfThisProgram() {
  std::error_code error;
  const fs::path self = fs::read_symlink("/proc/self/exe", error);
  if (error) return {};
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  const char* home = std::getenv("HOME");
  return ChooseProgramFolders(self.string(), xdg != nullptr ? xdg : "",
                              home != nullptr ? home : "");
}

}  // namespace vk::host
