#include "toolkit/color_set.h"

#include "toolkit/screen.h"

namespace vk::tk {

uint8_t Resolve(ColorPair pair, const Screen& screen) {
  return Resolve(pair, screen.IsColor());
}

uint8_t ColorSet::Attr(Role role, const Screen& screen) const {
  return Resolve(pairs[role], screen);
}

uint8_t DialogColorSet::Attr(Role role, const Screen& screen) const {
  return Resolve(pairs[role], screen);
}

}  // namespace vk::tk
