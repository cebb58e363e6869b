// The user's XDG base folders (XDG_CONFIG_HOME and its kin): a variable's value when it is an
// absolute path (relative ones are ignored, as every XDG tool does), else the default below the
// home folder.
#pragma once

#include <string>
#include <string_view>

namespace vk::host {

// `value` of the variable, `home` of HOME, `belowHome` the default (".config"); empty when
// neither gives a folder.
std::string XdgFolder(std::string_view value, std::string_view home, std::string_view belowHome);

// The same from the environment: $XDG_DATA_HOME (~/.local/share), $XDG_STATE_HOME
// (~/.local/state).
std::string DataHome();
std::string StateHome();

// Makes the folder and those above it that are missing, the new ones for the user alone; true
// when it is there afterwards.
bool MakeFolders(const std::string& folder);

}  // namespace vk::host
