// The lines of a run's journal, a text file of one line per event, so that a run cut off at any
// moment leaves every line but the one in flight:
//
//   veskaro-journal 2 started=2026-12-03T03:00:00 trash=yes with=run-6-20261203T030000-4242
//   trashing SIZE MTIME DEV:INO:BIRTH DIRDEV:DIRINO:DIRBIRTH DRIVE PATH FOLDER NAME
//   failed FOLDER NAME
//   deleted SIZE MTIME DEV:INO:BIRTH DIRDEV:DIRINO:DIRBIRTH DRIVE PATH
//   restored FOLDER NAME
//   ended
//
// MTIME is the file's modification time, seconds.nanoseconds; the identities are those of the
// file and of its directory (BIRTH 0 where the file system keeps no birth time); DRIVE is the
// drive's letter, a colon and the real host path of its root; PATH is the file's host path,
// FOLDER the trash folder it goes to and NAME its name in the folder's files/. Paths and names
// are percent-encoded, so that no blank or line break stands in them. "with" names the journals
// of the runs that were going on when this one began.
//
// A move into the trash is written before it is made ("trashing"), and a move that then did not
// happen gets a "failed" line; so a file is never in the trash without its line, and a line whose
// file is not in the trash is a move that never was. "restored" lines are added by --undo for
// each file it put back, "ended" when the run ended.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "hostfs/identity.h"
#include "hostfs/removal_sink.h"

namespace vk::host {

constexpr int kJournalVersion = 2;

struct JournalEntry {
  bool trashed = false;  // a "trashing" line; else "deleted"
  uint64_t size = 0;
  int64_t mtimeSec = 0;
  uint32_t mtimeNsec = 0;
  hostfs::Identity id;
  hostfs::Identity dirId;
  char driveLetter = 0;
  std::string driveRoot;
  std::string path;
  std::string folder;  // trashed only
  std::string name;    // trashed only
  // Why the line cannot be taken as it stands (a field missing, or an escape that stands for a
  // NUL or a "/"); empty for a good line. `path` then holds what could be read of it.
  std::string malformed;
  bool failed = false;    // the move did not happen
  bool restored = false;  // --undo put the file back
};

struct Journal {
  int version = 0;
  std::string started;  // local time, YYYY-MM-DDThh:mm:ss
  bool trash = false;
  std::vector<std::string> with;  // the journals of the runs going on when this one began
  std::vector<JournalEntry> entries;
  bool ended = false;
};

std::string JournalHeader(std::string_view started, bool trash,
                          const std::vector<std::string>& with);
// The line of a deletion, or of a move into the trash about to be made.
std::string JournalLine(const hostfs::Removal& removal);
// The encoded directory of the line made last: the lines of a run come directory by directory,
// so each directory is encoded once.
struct EncodedDirectory {
  std::string raw;       // up to and with the last "/"
  std::string encoded;   // percent-encoded
  std::string driveRaw;  // the drive's root, as the line writes it: letter, colon, encoded root
  std::string driveEncoded;
};
std::string JournalLine(const hostfs::Removal& removal, EncodedDirectory& last);
std::string FailedLine(std::string_view folder, std::string_view name);
std::string RestoredLine(std::string_view folder, std::string_view name);
std::string EndedLine();

// The journal in `text`; false when it is none (a wrong first line). A journal of an older
// version gives only its version. Lines it does not know, and a last line without its line
// break (the one in flight), are passed over; a "trashing" or "deleted" line it cannot take is
// kept with the reason in `malformed`.
bool ParseJournal(std::string_view text, Journal& out);

// A percent-encoded path or name of a journal line: false for a "%" without two hex digits, and
// for an escape that stands for a NUL or a "/" (a path's slashes are never escaped).
bool DecodeJournalText(std::string_view text, std::string& out);

}  // namespace vk::host
