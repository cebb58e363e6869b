#include "util/bottom_line.h"

#include "util/text.h"

namespace vk::util {

void BottomLine::ShowBottomLine(tk::Screen& screen, std::string_view text) {
  previous_ = current_;
  std::string padded = Cut(text, kMaxText);
  int visible = 0;
  for (char c : padded) {
    if (c < 1 || c > 3) ++visible;
  }
  if (visible < screen.Columns()) {
    padded.append(static_cast<std::size_t>(screen.Columns() - visible), ' ');
  }
  padded = Cut(padded, kMaxText);
  screen.WriteToggled(padded, screen.Rows(), 1,
                      screen.IsColor() ? kBottomLineColor : kBottomLineMono);
  current_ = std::move(padded);
}

void BottomLine::RestoreBottomLine(tk::Screen& screen) {
  const std::string saved = previous_;
  ShowBottomLine(screen, saved);
  current_ = saved;
}

}  // namespace vk::util
