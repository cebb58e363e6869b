// A host path as a line of text shows it: printable characters as they are (any valid UTF-8
// character but the control ones), every other byte, and the backslash itself, as \xHH and \\,
// so that a name with a line break, a tab or bytes of no character stays one readable field.
#pragma once

#include <string>
#include <string_view>

namespace vk::host {

std::string PrintablePath(std::string_view path);

}  // namespace vk::host
