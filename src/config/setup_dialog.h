// The setup dialog ("Konfiguration" in the Setup menu): the nine file rules — mask, extension
// and confirmation — and the scan mode, edited in place in the settings record. Ok accepts the
// rules once they pass the safety checks; Abbruch, Esc and the close box put the record back
// exactly as it was when the dialog opened.
#pragma once

#include <functional>
#include <memory>

#include "config/rule_validation.h"
#include "config/settings_record.h"
#include "screen/window_kit.h"
#include "toolkit/color_set.h"
#include "toolkit/dialog.h"

namespace vk::config {

// Opens the help window at a topic. Empty where the program has no help window to offer.
using ShowHelpProcedure = std::function<void(int topic)>;

// The help topic of the setup dialog.
constexpr int kSetupHelpTopic = 10;
// The dialog's "&Hilfe" button and F1.
constexpr tk::Command kSetupHelpCommand = 201;

// The whole dialog; returns when it is closed.
void RunSetupDialog(screen::WindowKit& kit, Configuration& configuration,
                    const ShowHelpProcedure& showHelp);

// The dialog window with these interior corners: title, shadow, close box, drag line and its
// own command map. A dialog that cannot be created ends the program with exit code 1.
std::unique_ptr<tk::Dialog> OpenSetupDialog(screen::WindowKit& kit, int left, int top, int right,
                                            int bottom, const tk::ColorSet& colors,
                                            const tk::DialogColorSet& dialogColors);

// Tidies the masks for display (a rule without extension shows no mask, one with an extension
// at least "*") and adds every text, field, radio group and button on the record's fields.
void LayoutSetupDialog(tk::Dialog& dialog, Configuration& configuration);

}  // namespace vk::config
