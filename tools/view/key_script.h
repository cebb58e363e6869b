// The keys of `view --keys`: a comma-separated list of key names as the PC's key constants
// have them (kEsc, kCtrlPgDn, kAltH, kF1, kCtrlJ …) and texts after "=" typed character by
// character ("=L", "=NOTTHERE").
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pc/keys.h"

namespace vk::tools {

// The keys in order, or nothing with `error` naming the item that is neither.
std::optional<std::vector<pc::KeyCode>> ParseKeyScript(std::string_view list, std::string& error);

}  // namespace vk::tools
