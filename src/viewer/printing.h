// Printing the whole viewed file: its bytes, unchanged, to the printer port LPT1, behind a
// notice that stays for the time of the copy and 666 milliseconds more. A print that fails is
// said to have failed once the notice is gone: the printer cannot be opened, or writing to it
// (or reading the file) stops.
#pragma once

#include <functional>
#include <string_view>

#include "screen/window_kit.h"

namespace vk::viewer {

constexpr int kPrintNoticeMs = 666;

// `path` is the file's whole DOS path, `shownName` what the notice names; `error` shows a
// failure's message.
void PrintWholeFile(screen::WindowKit& kit, std::string_view path, std::string_view shownName,
                    const std::function<void(std::string_view)>& error);

}  // namespace vk::viewer
