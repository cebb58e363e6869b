#include "util/text.h"

#include <algorithm>

namespace vk::util {

std::string Cut(std::string_view text, std::size_t maxLength) {
  return std::string(text.substr(0, std::min(text.size(), maxLength)));
}

void StripChar(std::string& text, char ch, TrimSide side) {
  const bool leading = side == kTrimLeading || side == kTrimBoth;
  const bool trailing = side == kTrimTrailing || side == kTrimBoth;
  if (!leading && !trailing) return;
  std::size_t begin = 0;
  std::size_t end = text.size();
  if (leading) {
    while (begin < end && text[begin] == ch) ++begin;
  }
  if (trailing) {
    while (end > begin && text[end - 1] == ch) --end;
  }
  text = text.substr(begin, end - begin);
}

std::string StripPathEnd(std::string_view text) {
  std::string result(text);
  StripChar(result, ' ', kTrimTrailing);
  StripChar(result, '\\', kTrimTrailing);
  return result;
}

std::string PadStr(std::string_view text, TrimSide side, char ch, int width) {
  std::string result(text);
  if (width <= 0 || result.size() >= static_cast<std::size_t>(width)) return result;
  const std::size_t fill = static_cast<std::size_t>(width) - result.size();
  if (side == kTrimLeading) {
    result.insert(0, fill, ch);
  } else if (side == kTrimTrailing) {
    result.append(fill, ch);
  }
  return result;
}

std::string RightStr(std::string_view text, int count) {
  const std::string_view head = text.substr(0, std::min<std::size_t>(text.size(), 4));
  if (count <= 0) return {};
  const auto n = std::min(head.size(), static_cast<std::size_t>(count));
  return std::string(head.substr(head.size() - n));
}

}  // namespace vk::util
