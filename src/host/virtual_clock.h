// Calendar arithmetic for consoles that keep their own time: a DOS date and time moved on by a
// number of milliseconds, with the weekday that belongs to the resulting date.
#pragma once

#include <cstdint>

#include "pc/host.h"

namespace vk::host {

// `start` plus `elapsedMs`; the weekday of `start` is ignored and computed from the date.
pc::DateTime AddMilliseconds(const pc::DateTime& start, uint64_t elapsedMs);

// 0 = Sunday … 6 = Saturday.
int WeekdayOf(int year, int month, int day);

}  // namespace vk::host
