#include "util/shorten_path.h"

#include <algorithm>
#include <vector>

#include "util/text.h"

namespace vk::util {

namespace {

constexpr std::size_t kMaxComponent = 12;
constexpr std::string_view kMarker = "\xFA\xFA\xFA";

// The working record: the drive ("C:" or empty) and the components of the whole path; slot 1 is
// the first directory below the root, and an emptied slot is left out when the parts are joined.
// Every component is kept, however deep the path: a path cut before it is shortened would show
// the cut end of a directory as if it were a real one, and components left out without the
// marker would show a path that does not exist.
struct PathParts {
  std::string drive;
  int count = 0;
  std::vector<std::string> slot{std::string()};  // 1-based

  std::string& Last() { return slot[static_cast<std::size_t>(count)]; }
};

PathParts Split(std::string text) {
  PathParts parts;
  if (text.size() >= 2 && text[1] == ':') {
    parts.drive = text.substr(0, 2);
    text.erase(0, 2);
  }
  StripChar(text, '\\', kTrimBoth);
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t backslash = std::min(text.find('\\', start), text.size());
    parts.slot.push_back(
        Cut(std::string_view(text).substr(start, backslash - start), kMaxComponent));
    ++parts.count;
    start = backslash + 1;
  }
  return parts;
}

std::string Join(const PathParts& parts) {
  std::string joined;
  if (!parts.drive.empty()) {
    joined += parts.drive;
    joined += '\\';
  }
  for (int i = 1; i <= parts.count; ++i) {
    const std::string& component = parts.slot[static_cast<std::size_t>(i)];
    if (!component.empty()) {
      joined += component;
      joined += '\\';
    }
  }
  StripChar(joined, '\\', kTrimTrailing);
  return joined;
}

// The length of what Join gives, from the components' lengths (`separated`: the sum of each
// non-empty component's length plus its backslash).
std::size_t JoinedLength(const PathParts& parts, std::size_t separated) {
  const std::size_t all = (parts.drive.empty() ? 0 : parts.drive.size() + 1) + separated;
  return all == 0 ? 0 : all - 1;
}

// The join of the last step: the marker runs straight into what is left of the file name.
std::string JoinWithoutMarkerSeparator(const PathParts& parts) {
  std::string joined = Join(parts);
  const std::size_t marker = joined.find(kMarker);
  if (marker != std::string::npos && marker + kMarker.size() < joined.size()) {
    joined.erase(marker + kMarker.size(), 1);
  }
  return joined;
}

std::string Shorten(const std::string& path, std::size_t maxLength) {
  PathParts parts = Split(path);
  if (parts.count == 2) {
    parts.slot[1] = std::string(kMarker);
  } else if (parts.count > 2) {
    parts.slot[2] = std::string(kMarker);
  }
  std::size_t separated = 0;
  for (int i = 1; i <= parts.count; ++i) {
    const std::string& component = parts.slot[static_cast<std::size_t>(i)];
    if (!component.empty()) separated += component.size() + 1;
  }
  if (JoinedLength(parts, separated) <= maxLength) return Join(parts);

  // Drop the middle directories one at a time; the file name is never dropped here. Only the
  // lengths are followed until the result is known.
  for (int i = 3;; ++i) {
    std::string& component = parts.slot[static_cast<std::size_t>(std::min(i, parts.count))];
    if (i < parts.count && component != kMarker && !component.empty()) {
      separated -= component.size() + 1;
      component.clear();
    }
    if (JoinedLength(parts, separated) <= maxLength || i >= parts.count - 1) break;
  }
  std::string result = Join(parts);
  if (result.size() > maxLength && parts.slot[1] != kMarker) {
    parts.slot[1].clear();
    result = Join(parts);
  }
  for (int n = 0; n < 21 && result.size() > maxLength; ++n) {
    if (parts.count > 0 && !parts.Last().empty()) parts.Last().erase(0, 1);
    result = JoinWithoutMarkerSeparator(parts);
  }
  return result;
}

}  // namespace

std::string ShortenPath(std::string_view path, int maxLength) {
  const std::size_t limit = maxLength > 0 ? static_cast<std::size_t>(maxLength) : 0;
  const std::string p = StripPathEnd(path);
  if (p.size() <= limit) return p;
  std::string result = Shorten(p, limit);
  if (result.size() == 2) result += "\\" + std::string(kMarker);
  return Cut(result, limit);
}

}  // namespace vk::util
