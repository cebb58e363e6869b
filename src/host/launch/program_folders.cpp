#include "host/launch/program_folders.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "host/launch/xdg_folders.h"

namespace vk::host {

namespace {

namespace fs = std::filesystem;

constexpr const char* kFontFile = "VESKARO.DRV";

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
  const std::string configHome = XdgFolder(xdgConfigHome, home, ".config");
  if (!configHome.empty() && MakeFolders(configHome + "/veskaro")) {
    folders.programDirectory = configHome + "/veskaro";
  } else {
    // No folder of the user's can be had: the program still reads its help and font from the
    // data folder, and saving the setup there fails as any failed write does.
    folders.programDirectory = folders.dataDirectory;
  }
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
