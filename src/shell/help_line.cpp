#include "shell/help_line.h"

#include <string>

#include "util/text.h"

namespace vk::shell {

std::unique_ptr<tk::Window> OpenHelpLine(tk::Screen& screen, const tk::ColorSet& colors) {
  tk::ColorSet lineColors = colors;
  lineColors[tk::ColorSet::kWindowText] = tk::ColorPair{kHelpLineColor, kHelpLineMono};
  const int row = screen.Rows();
  return std::make_unique<tk::Window>(screen, tk::Rect{1, row, screen.Columns(), row}, lineColors,
                                      /*framed=*/false);
}

void ShowHelpLine(tk::Window& helpLine, std::string_view text) {
  if (!helpLine.drawn()) return;
  const tk::Rect line = helpLine.interior();
  const std::string padded =
      util::Cut(util::PadStr(text, util::kTrimTrailing, ' ', line.Width()), line.Width());
  helpLine.screen().WriteAt(padded, line.top, line.left, helpLine.Attr(tk::ColorSet::kWindowText));
}

}  // namespace vk::shell
