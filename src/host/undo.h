// --undo: puts back what the last run moved into the trash, as its journal (run_journal.h)
// says. Each file goes back to its old place only where that place is free and its directory is
// still the very one it was (the same identity, reached name by name from the root without
// following a symlink), and only if what lies in the trash under its name is still that very
// file; its .trashinfo file goes with it. Each file put back gets a "restored" line in the
// journal, so a second --undo has nothing left to do.
#pragma once

#include <cstdio>
#include <string>

namespace vk::host {

// One line per file to `out` ("restored: PATH", or "not restored: PATH: why") and a total; a
// missing or unreadable journal is said on `err`. The exit code: 0 when every file the last run
// moved into the trash is back (or there was none), 1 when some are not, when the last run
// deleted without the trash, or when there is no journal.
int UndoLastRun(const std::string& journalFolder, std::FILE* out, std::FILE* err);

}  // namespace vk::host
