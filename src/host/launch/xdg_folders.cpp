#include "host/launch/xdg_folders.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>

namespace vk::host {

namespace {

std::string_view Variable(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

bool IsFolder(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

std::string XdgFolder(std::string_view value, std::string_view home, std::string_view belowHome) {
  std::string folder;
  if (!value.empty() && value.front() == '/') {
    folder = value;
  } else if (!home.empty()) {
    folder = home;
    if (folder.back() != '/') folder.push_back('/');
    folder += belowHome;
  }
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

std::string DataHome() {
  return XdgFolder(Variable("XDG_DATA_HOME"), Variable("HOME"), ".local/share");
}

std::string StateHome() {
  return XdgFolder(Variable("XDG_STATE_HOME"), Variable("HOME"), ".local/state");
}

bool MakeFolders(const std::string& folder) {
  if (folder.empty()) return false;
  if (IsFolder(folder)) return true;
  const std::size_t slash = folder.find_last_of('/', folder.size() - 2);
  if (slash != std::string::npos && slash > 0 && !MakeFolders(folder.substr(0, slash))) {
    return false;
  }
  return ::mkdir(folder.c_str(), 0700) == 0 || (errno == EEXIST && IsFolder(folder));
}

}  // namespace vk::host
