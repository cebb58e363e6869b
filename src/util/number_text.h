// Numbers as texts: decimal with "." thousands separators, right-aligned to a width.
#pragma once

#include <cstdint>
#include <string>

namespace vk::util {

// The decimal text of a count or byte size; grouped puts a "." before every third digit from
// the right (1234567 gives 1.234.567); a text shorter than `width` gets blanks in front.
// Counts are 64-bit so that the sums of a large drive stay right.
std::string FormatCount(int64_t value, bool grouped, int width);

// The larger of two values.
constexpr int64_t MaxLong(int64_t a, int64_t b) {
  return a > b ? a : b;
}

}  // namespace vk::util
