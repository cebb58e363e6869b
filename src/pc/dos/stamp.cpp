#include "pc/dos/stamp.h"

#include <ctime>

#include "pc/dos/dos.h"

namespace vk::dos {

namespace {

constexpr int kFirstYear = 1980;
constexpr int kLastYear = 2107;

}  // namespace

uint16_t PackDate(int year, int month, int day) {
  if (year < kFirstYear) return PackDate(kFirstYear, 1, 1);
  if (year > kLastYear) return PackDate(kLastYear, 12, 31);
  return static_cast<uint16_t>(((year - kFirstYear) << 9) | ((month & 0x0F) << 5) | (day & 0x1F));
}

uint16_t PackTime(int hour, int minute, int second) {
  return static_cast<uint16_t>(((hour & 0x1F) << 11) | ((minute & 0x3F) << 5) |
                               ((second / 2) & 0x1F));
}

UnpackedStamp UnpackStamp(uint16_t date, uint16_t time) {
  UnpackedStamp s{};
  s.year = kFirstYear + (date >> 9);
  s.month = (date >> 5) & 0x0F;
  s.day = date & 0x1F;
  s.hour = time >> 11;
  s.minute = (time >> 5) & 0x3F;
  s.second = (time & 0x1F) * 2;
  return s;
}

PackedStamp StampOfHostTime(int64_t seconds) {
  const auto t = static_cast<time_t>(seconds);
  struct tm local {};
  if (localtime_r(&t, &local) == nullptr) return {PackDate(kFirstYear, 1, 1), 0};
  const int year = local.tm_year + 1900;
  if (year < kFirstYear) return {PackDate(kFirstYear, 1, 1), PackTime(0, 0, 0)};
  if (year > kLastYear) return {PackDate(kLastYear, 12, 31), PackTime(23, 59, 58)};
  return {PackDate(year, local.tm_mon + 1, local.tm_mday),
          PackTime(local.tm_hour, local.tm_min, local.tm_sec)};
}

}  // namespace vk::dos

namespace vk::dos {

int64_t RealNowNs() {
  struct timespec now {};
  clock_gettime(CLOCK_REALTIME, &now);
  return static_cast<int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

}  // namespace vk::dos
