// Date and time texts: DD.MM.YYYY, HH:MM[:SS], and the German weekday names.
#pragma once

#include <string>

#include "pc/dos/dos.h"
#include "pc/pc.h"

namespace vk::util {

// Two-digit day, ".", two-digit month, ".", the year in decimal: 05.03.1993.
std::string FormatDate(int day, int month, int year);

// The date of a directory entry's packed time stamp, laid out as in FormatDate.
std::string FileDateText(const dos::FindRecord& entry);

// Today's date, laid out as in FormatDate.
std::string DateText(pc::Pc& pc);

// The time now: HH:MM, or HH:MM:SS with seconds.
std::string TimeText(pc::Pc& pc, bool withSeconds);

// The German name of a DOS day-of-week number (0 Sunday … 6 Saturday); empty outside 0..6.
std::string WeekdayNameOf(int weekday);

// Today's weekday name.
std::string WeekdayName(pc::Pc& pc);

}  // namespace vk::util
