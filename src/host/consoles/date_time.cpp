#include "host/consoles/date_time.h"

#include <ctime>

namespace vk::host {
namespace {

// Days since 1970-01-01 of a proleptic Gregorian date.
int64_t DaysFromCivil(int64_t y, int m, int d) {
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

void CivilFromDays(int64_t z, int& year, int& month, int& day) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = static_cast<int>(yoe + era * 400 + (month <= 2));
}

int WeekdayOfDays(int64_t days) {
  // 1970-01-01 was a Thursday.
  return static_cast<int>(((days % 7) + 7 + 4) % 7);
}

}  // namespace

int WeekdayOf(int year, int month, int day) {
  return WeekdayOfDays(DaysFromCivil(year, month, day));
}

pc::DateTime AddMilliseconds(const pc::DateTime& start, uint64_t elapsedMs) {
  const int64_t startMs =
      ((static_cast<int64_t>(start.hour) * 60 + start.minute) * 60 + start.second) * 1000 +
      static_cast<int64_t>(start.hundredths) * 10;
  const int64_t totalMs = startMs + static_cast<int64_t>(elapsedMs);
  const int64_t dayMs = int64_t{24} * 60 * 60 * 1000;
  const int64_t days = DaysFromCivil(start.year, start.month, start.day) + totalMs / dayMs;
  const int64_t msOfDay = totalMs % dayMs;

  pc::DateTime out;
  CivilFromDays(days, out.year, out.month, out.day);
  out.hour = static_cast<int>(msOfDay / 3'600'000);
  out.minute = static_cast<int>(msOfDay / 60'000 % 60);
  out.second = static_cast<int>(msOfDay / 1000 % 60);
  out.hundredths = static_cast<int>(msOfDay % 1000 / 10);
  out.weekday = WeekdayOfDays(days);
  return out;
}

pc::DateTime LocalNow() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  std::tm local{};
  localtime_r(&now.tv_sec, &local);
  pc::DateTime out;
  out.year = local.tm_year + 1900;
  out.month = local.tm_mon + 1;
  out.day = local.tm_mday;
  out.hour = local.tm_hour;
  out.minute = local.tm_min;
  out.second = local.tm_sec;
  out.hundredths = static_cast<int>(now.tv_nsec / 10'000'000);
  out.weekday = local.tm_wday;
  return out;
}

}  // namespace vk::host
