#include "util/date_text.h"

#include <array>

#include "util/text.h"

namespace vk::util {

namespace {

std::string TwoDigits(int value) {
  return RightStr("00" + std::to_string(value), 2);
}

}  // namespace

std::string FormatDate(int day, int month, int year) {
  return TwoDigits(day) + "." + TwoDigits(month) + "." + std::to_string(year);
}

std::string FileDateText(const dos::FindRecord& entry) {
  const dos::UnpackedStamp stamp = dos::UnpackStamp(entry.date, entry.time);
  return FormatDate(stamp.day, stamp.month, stamp.year);
}

std::string DateText(pc::Pc& pc) {
  const pc::DateTime now = pc.Now();
  return FormatDate(now.day, now.month, now.year);
}

std::string TimeText(pc::Pc& pc, bool withSeconds) {
  const pc::DateTime now = pc.Now();
  std::string text = TwoDigits(now.hour) + ":" + TwoDigits(now.minute);
  if (withSeconds) text += ":" + TwoDigits(now.second);
  return text;
}

std::string WeekdayNameOf(int weekday) {
  static constexpr std::array<const char*, 7> kWeekdays = {
      "Sonntag", "Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag"};
  if (weekday < 0 || weekday >= static_cast<int>(kWeekdays.size())) return {};
  return kWeekdays[static_cast<std::size_t>(weekday)];
}

std::string WeekdayName(pc::Pc& pc) {
  return WeekdayNameOf(pc.Now().weekday);
}

}  // namespace vk::util
