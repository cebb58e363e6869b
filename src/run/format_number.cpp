#include "run/format_number.h"

#include "util/number_text.h"
#include "util/text.h"

namespace vk::run {

std::string FormatNumber(int64_t value, bool grouped, int width, char fill) {
  return util::PadStr(util::FormatCount(value, grouped, 0), util::kTrimLeading, fill, width);
}

}  // namespace vk::run
