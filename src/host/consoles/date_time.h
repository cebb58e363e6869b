// Dates and times for the consoles: the local time of the machine, and the calendar arithmetic
// of consoles that keep their own time (a date and time moved on by a number of milliseconds,
// with the weekday that belongs to the resulting date).
#pragma once

#include <cstdint>

#include "pc/host.h"

namespace vk::host {

// `start` plus `elapsedMs`; the weekday of `start` is ignored and computed from the date.
pc::DateTime AddMilliseconds(const pc::DateTime& start, uint64_t elapsedMs);

// 0 = Sunday … 6 = Saturday.
int WeekdayOf(int year, int month, int day);

// The machine's local date and time.
pc::DateTime LocalNow();

}  // namespace vk::host
