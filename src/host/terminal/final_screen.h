// The final DOS screen as a terminal leaves it in the shell when the program has ended: the rows
// in their DOS colours, and the terminal's cursor where the DOS cursor stands, so that the
// shell's prompt comes up there — below the exit text, or on row 17 below the status report
// of an unattended run, as on DOS. Blanks in the plain attribute 7 at the end of a row are left
// out, and plain cells take the terminal's own colours, so the shell goes on in its own; every
// other attribute (the exit text's yellow, a box left on the screen) keeps its DOS colours.
#pragma once

#include <string>

#include "host/terminal/glyph_matcher.h"
#include "host/terminal/terminal_style.h"
#include "host/terminal/terminfo.h"
#include "pc/video.h"

namespace vk::host {

// The bytes to send from the start of a line of a terminal in its default colours. `families`:
// the picture characters the terminal shows for the glyphs of a font that is still loaded.
std::string FinalScreenBytes(const pc::Video& video, const Terminfo& terminfo, ColorDepth depth,
                             const GlyphFamilies& families);

}  // namespace vk::host
