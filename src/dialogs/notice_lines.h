// The up to four lines of the fixed-form notices (error box, timed notice, notice window): each
// cut to 60 characters; an empty line is left out of the count, and the notice is as wide as its
// longest line plus 4.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace vk::dialogs {

constexpr std::size_t kNoticeLineMax = 60;

struct NoticeLines {
  NoticeLines() = default;
  NoticeLines(std::string_view line1, std::string_view line2, std::string_view line3,
              std::string_view line4);

  std::array<std::string, 4> lines;

  // The number of non-empty lines.
  int Count() const;
  // The length of the longest line + 4.
  int Width() const;
};

}  // namespace vk::dialogs
