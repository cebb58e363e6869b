/*
 * Measures a line and prepares it for drawing; both functions discount just the first marker, so
 * measured width and drawn text agree.
 */
#include "dialogs/message_line.h"

namespace vk::dialogs {

int ShownLength(std::string_view text) {
  const int length = static_cast<int>(text.size());
  return text.find(kLineMarker) == std::string_view::npos ? length : length - 1;
}

std::string ShownText(std::string_view text) {
  std::string shown(text);
  const std::size_t marker = shown.find(kLineMarker);
  if (marker != std::string::npos) shown.erase(marker, 1);
  return shown;
}

}  // namespace vk::dialogs
