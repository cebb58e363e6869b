// File helpers on the PC's DOS: disk reset, whether a file exists, deleting and copying a
// file, whether a directory can be used, and the kind of a directory entry. DOS errors become
// results here and are cleared, so none surfaces in a later, unrelated operation.
#pragma once

#include <cstdint>
#include <string_view>

#include "pc/pc.h"

namespace vk::util {

// Flushes the disk buffers so that a floppy is read again; clears the pending error.
void ResetDisks(dos::Dos& dos);

// True when the path names a file (not a directory, not a volume label).
bool FileExists(dos::Dos& dos, std::string_view path);

// Deletes the file — read-only, hidden and system files too — and answers whether it is gone:
// deleted, or not in its directory (also when it never was). A path that no longer leads to its
// directory (a directory on the way is gone, or is a symlink or a mount point now) answers
// false: nothing there was looked at. A file's permissions are never changed: one that cannot
// be deleted stays exactly as it was.
bool EraseFile(dos::Dos& dos, std::string_view path);
// The same for a file a search found: only that very entry is deleted, and only while the path
// still leads to it through the directories it was found in. It counts as gone when it was
// deleted or has vanished from its directory (or the directory itself was removed); an entry
// replaced, or a path that now leads elsewhere, is not deleted and answers false.
bool EraseFile(dos::Dos& dos, std::string_view path, const dos::FindRecord& found);

// Copies a file, block by block through a buffer of at most 64 KB, to another file or to a
// device such as LPT1. True when every block was read and written.
bool CopyFileTo(pc::Pc& pc, std::string_view source, std::string_view destination);

// Whether the directory part of a target path is well-formed and exists; an empty directory
// part stands for the current directory. A name without extension counts as one more
// directory level. The current directories of the drives are left as they were.
bool DirectoryUsable(dos::Dos& dos, std::string_view path);

// The kind of a directory entry by its attribute byte.
constexpr int kEntryVolume = 0;
constexpr int kEntryDirectory = 1;
constexpr int kEntryFile = 2;
constexpr int EntryKind(uint8_t attributes) {
  if ((attributes & dos::attr::kVolume) != 0) return kEntryVolume;
  if ((attributes & dos::attr::kDirectory) != 0) return kEntryDirectory;
  return kEntryFile;
}

}  // namespace vk::util
