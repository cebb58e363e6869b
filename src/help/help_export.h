// The export of a marked piece of help text to a file or a printer device, and the export
// target it offers: at first HANDBUCH.TXT in the directory current at start, then the name the
// user gave last.
#pragma once

#include <string>
#include <string_view>

#include "help/help_window.h"
#include "pc/dos/dos.h"
#include "screen/window_kit.h"

namespace vk::help {

constexpr uint8_t kExportTargetMax = 79;

// The export target at program start: the current directory of the current drive, without a
// trailing backslash, followed by "\HANDBUCH.TXT".
std::string InitHelpExport(dos::Dos& dos);

// Asks for the target (kept in `exportTarget`; emptied when the user cancels) and appends the
// block's visible text to it, line ends as CR LF and one more at the end. A target that does not
// exist is created; an existing one that cannot be opened for appending is left as it is and,
// like any failed write, named in the export error box. Then the block mark is removed and the
// window drawn again. True after an export, false when the user cancelled.
bool ExportHelpBlock(screen::WindowKit& kit, std::string& exportTarget, std::string_view block,
                     HelpWindow& window);

}  // namespace vk::help
