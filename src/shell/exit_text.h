// The program's version text and the text the exit screen leaves in the shell.
#pragma once

#include <string>
#include <string_view>

namespace vk::shell {

constexpr std::string_view kProgramName = "VESKARO";
constexpr std::string_view kVersionText = "Ver 3.80/C1-1193";

// "VESKARO  Ver 3.80/C1-1193" followed by the maker's notice, in code page 437.
std::string ExitText();

}  // namespace vk::shell
