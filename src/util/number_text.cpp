#include "util/number_text.h"

#include "util/text.h"

namespace vk::util {

std::string FormatCount(int64_t value, bool grouped, int width) {
  std::string s = std::to_string(value);
  if (grouped) {
    // Walk from the last digit to the first and put a dot in front of every third one; the
    // dot that lands before the first digit (a multiple of three digits) is removed again.
    int counter = 0;
    for (std::size_t i = s.size(); i >= 1; --i) {
      if (++counter == 3) {
        s.insert(i - 1, 1, '.');
        counter = 0;
      }
    }
    StripChar(s, '.', kTrimLeading);
  }
  return PadStr(s, kTrimLeading, ' ', width);
}

}  // namespace vk::util
