#include "util/beep.h"

namespace vk::util {

void Beep(tk::Screen& screen, int frequency, double seconds) {
  screen.Sound(frequency);
  screen.Delay(static_cast<int>(seconds * 1000));
  screen.NoSound();
}

}  // namespace vk::util
