// --undo: puts back what the last run moved into the trash, as its journal (run_journal.h)
// says, together with the runs that were going on when it began (two cron jobs at three, say).
// Nothing is taken from a journal that is not the user's alone. Each line is checked as far as
// trashed_files.h says; a file goes back to its old place only where that place is free, and
// only if what lies in the trash under its name is still that very file and its info file names
// that place; its .trashinfo file goes with it. Each file put back gets a "restored" line in its
// journal, so a second --undo has nothing left to do. Two --undo at once take turns.
#pragma once

#include <cstdio>
#include <string>

namespace vk::host {

// One line per file to `out` ("restored: PATH", or "not restored: PATH: why") and a total; a
// journal that is missing, unreadable or not to be trusted is said on `err`. The exit code: 0
// when every file the last run moved into the trash is back (or there was none), 1 when some
// are not, when the last run deleted without the trash, is still going, or there is no journal;
// 2 when the journals or their folder are not the user's alone (nothing is done then).
int UndoLastRun(const std::string& journalFolder, const std::string& homeTrash, std::FILE* out,
                std::FILE* err);

}  // namespace vk::host
