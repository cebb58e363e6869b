#include "pc/dos/removals.h"

#include <sys/stat.h>

#include "pc/dos/dos.h"

namespace vk::dos {

Removals::Removals(bool trash, const std::string& homeTrash, RemovalSink* sink)
    : trash_(trash ? std::make_unique<Trash>(homeTrash, sink) : nullptr), sink_(sink) {}

int Removals::Remove(DirCache& cache, DirNode& dir, uint32_t entry, const Identity& expected,
                     std::string_view dosPath, Unlinker unlink) {
  HostStat st;
  // A file unlinked is held until its descriptor's close, which the background makes.
  UniqueFd held;
  if (const int e =
          cache.LookBeforeRemoving(dir, entry, expected, st, trash_ == nullptr ? &held : nullptr)) {
    return e;
  }
  // What went is told only to a sink, and only the trash needs the directory's host path.
  Removal removal;
  std::string dirPath;
  if (trash_ != nullptr || sink_ != nullptr) {
    removal.dosPath = std::string(dosPath);
    dirPath = cache.HostPathOf(dir);
    removal.hostPath = dirPath;
    if (removal.hostPath.back() != '/') removal.hostPath.push_back('/');
    removal.hostPath += dir.listing->HostName(dir.listing->at(entry));
    removal.size = S_ISDIR(st.mode) ? 0 : st.size;
    removal.mtimeSec = st.mtimeSec;
    removal.mtimeNsec = st.mtimeNsec;
    removal.id = st.id;
    removal.dirId = dir.id;
    if (dir.drive != nullptr) {
      removal.driveRoot = dir.drive->hostRoot;
      removal.driveLetter = dir.drive->letter;
    }
  }
  const int error = trash_ != nullptr ? trash_->Move(cache, dir, entry, st, dirPath, removal)
                                      : unlink(cache, dir, entry);
  // Told before the descriptor goes to the background, whose hand-over may wait: a run killed
  // meanwhile loses at most the line in flight.
  if (error == kOk && sink_ != nullptr) sink_->Removed(removal);
  freeing_.Close(std::move(held));
  return error;
}

}  // namespace vk::dos
