/*
 * Cuts the texts of a notice once, on construction, and derives its size from the cut text.
 */
#include "dialogs/notice_lines.h"

#include <algorithm>

#include "util/text.h"

namespace vk::dialogs {

NoticeLines::NoticeLines(std::string_view line1, std::string_view line2, std::string_view line3,
                         std::string_view line4)
    : lines{util::Cut(line1, kNoticeLineMax), util::Cut(line2, kNoticeLineMax),
            util::Cut(line3, kNoticeLineMax), util::Cut(line4, kNoticeLineMax)} {}

// Empty slots may lie between filled ones, so this is no index of the last line: "a", "", "b", ""
// gives 2.
int NoticeLines::Count() const {
  return static_cast<int>(
      std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return !l.empty(); }));
}

int NoticeLines::Width() const {
  std::size_t longest = 0;
  for (const std::string& l : lines) longest = std::max(longest, l.size());
  return static_cast<int>(longest) + 4;
}

}  // namespace vk::dialogs
