// The status report: the four counters of the last run. From the menu it waits for Ok; after an
// unattended run it is painted onto the exit screen and left there, with the cursor in row 17
// where the shell's prompt follows.
#pragma once

#include "run/run_statistics.h"
#include "screen/window_kit.h"

namespace vk::run {

constexpr int kPromptRowAfterReport = 17;

void ShowStatusReport(screen::WindowKit& kit, const RunStatistics& statistics, bool unattended);

}  // namespace vk::run
