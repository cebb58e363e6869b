// The prompts of the help export: a small dialog that asks for one file or device name and
// checks it (AskFileName), the " Hilfe " box it shows on F1 (ExplainPrompt), and the short
// warning with two tones for a name it refuses (RejectNotice).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "screen/window_kit.h"
#include "toolkit/commands.h"

namespace vk::help {

// Commands of the prompt dialog.
constexpr tk::Command kPromptOk = 201;
constexpr tk::Command kPromptCancel = 202;
constexpr tk::Command kPromptHelp = 203;  // F1

// Asks for a name: the title in the frame, the message line above the field (empty: none), the
// prompt as the field's label (an "&" is put in front when it has none), the answer to start
// with and to fill, at most `maxLength` characters. True when the user confirmed a name with a
// valid file name and a usable directory; false when the dialog was left otherwise, and the
// answer is then empty.
bool AskFileName(screen::WindowKit& kit, std::string_view title, std::string_view messageLine,
                 std::string_view prompt, std::string& answer, uint8_t maxLength);

// The " Hilfe " box for F1 in a prompt, naming the prompt without its "&".
void ExplainPrompt(screen::WindowKit& kit, std::string_view prompt);

// A warning of one or two centred lines in the colours of errors, with the two-tone alert.
void RejectNotice(screen::WindowKit& kit, std::string_view line1, std::string_view line2);

}  // namespace vk::help
