// The lines of a run's journal, a text file of one line per event, so that a run cut off at any
// moment leaves every line but the one in flight:
//
//   veskaro-journal 1 started=2026-12-03T03:00:00 trash=yes
//   trashed SIZE MTIME DEV:INO:BIRTH DIRDEV:DIRINO:DIRBIRTH PATH FOLDER NAME
//   deleted SIZE MTIME DEV:INO:BIRTH DIRDEV:DIRINO:DIRBIRTH PATH
//   restored FOLDER NAME
//
// MTIME is the file's modification time, seconds.nanoseconds; the identities are those of the
// file and of its directory (BIRTH 0 where the file system keeps no birth time); PATH is the
// file's host path, FOLDER the trash folder it went to and NAME its name in the folder's files/,
// all three percent-encoded, so that no blank or line break stands in them. "restored" lines
// are added by --undo for each file it put back.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "pc/dos/identity.h"
#include "pc/dos/removal_sink.h"

namespace vk::host {

struct JournalEntry {
  bool trashed = false;
  uint64_t size = 0;
  int64_t mtimeSec = 0;
  uint32_t mtimeNsec = 0;
  dos::Identity id;
  dos::Identity dirId;
  std::string path;
  std::string folder;  // trashed only
  std::string name;    // trashed only
};

struct Journal {
  std::string started;  // local time, YYYY-MM-DDThh:mm:ss
  bool trash = false;
  std::vector<JournalEntry> entries;
  // The files --undo put back: their trash folders and names.
  std::vector<std::pair<std::string, std::string>> restored;

  // Whether --undo put the entry back already.
  bool Restored(const JournalEntry& entry) const;
};

std::string JournalHeader(std::string_view started, bool trash);
std::string JournalLine(const dos::Removal& removal);
// The encoded directory of the line made last: the lines of a run come directory by directory,
// so each directory is encoded once.
struct EncodedDirectory {
  std::string raw;      // up to and with the last "/"
  std::string encoded;  // percent-encoded
};
std::string JournalLine(const dos::Removal& removal, EncodedDirectory& last);
std::string RestoredLine(std::string_view folder, std::string_view name);

// The journal in `text`; false when it is none (a wrong first line). Lines it does not know, and
// a last line without its line break, are passed over.
bool ParseJournal(std::string_view text, Journal& out);

}  // namespace vk::host
