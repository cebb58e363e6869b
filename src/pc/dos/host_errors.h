// The DOS error codes of host errors.
#pragma once

namespace vk::dos {

// The DOS error code for a host errno; `fallback` for errors without a closer DOS meaning.
int DosErrorOf(int hostErrno, int fallback);

// The DOS error code for an error of the host file-system layer's directory tree
// (hostfs::DirTree): 5 for a name that leads elsewhere or a directory that may not be opened, 4
// for no descriptor to spare, 21 for a drive not ready, 3 for any other (the directory is not
// there, or no longer where it was).
int DirErrorOf(int treeError);

// The same for a removal (hostfs::Removals): 2 when the entry is gone, 5 when it is not the one
// found (or a directory) or may not be removed, 17 when it cannot leave its file system, 29
// when the record of the run could not be written.
int RemovalErrorOf(int removalError);

}  // namespace vk::dos
