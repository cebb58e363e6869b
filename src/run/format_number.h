// Numbers for the reports: decimal, optionally with "." before every third digit from the
// right, filled in front to a width with a fill character (the search list fills with "·").
#pragma once

#include <cstdint>
#include <string>

namespace vk::run {

// The middle dot of the reports (code page 437).
constexpr char kMiddleDot = '\xFA';

std::string FormatNumber(int64_t value, bool grouped, int width, char fill = ' ');

}  // namespace vk::run
