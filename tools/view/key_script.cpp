#include "key_script.h"

#include <cstring>

#include "codepage/cp437.h"

namespace vk::tools {

namespace {

// The key whose constant has this name: every code is asked for its name once.
std::optional<pc::KeyCode> KeyNamed(std::string_view name) {
  for (unsigned code = 1; code <= 0xFFFF; ++code) {
    const auto key = static_cast<pc::KeyCode>(code);
    if (name == pc::KeyName(key)) return key;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::vector<pc::KeyCode>> ParseKeyScript(std::string_view list, std::string& error) {
  std::vector<pc::KeyCode> keys;
  while (!list.empty()) {
    const std::size_t comma = list.find(',');
    const std::string_view item = list.substr(0, comma);
    list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
    if (item.starts_with("=")) {
      for (const char ch : codepage::Cp437(item.substr(1)))
        keys.push_back(pc::KeyOfChar(static_cast<uint8_t>(ch)));
      continue;
    }
    const std::optional<pc::KeyCode> key = item.starts_with("k") ? KeyNamed(item) : std::nullopt;
    if (!key) {
      error = std::string(item);
      error.insert(error.begin(), '\'');
      error.append("' is neither a key name (kEsc, kCtrlPgDn, ...) nor =TEXT");
      return std::nullopt;
    }
    keys.push_back(*key);
  }
  return keys;
}

}  // namespace vk::tools
