#include "hostfs/removals.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace vk::hostfs {

int LookBeforeRemoving(const HostDir& dir, const char* name, const Identity& expected, HostStat& st,
                       UniqueFd* held) {
  if (const int err = LookAt(dir.fd.get(), name, st, held)) return err;
  return IsDirectory(st) || (expected.Known() && !st.id.SameAs(expected)) ? ESTALE : 0;
}

Removals::Removals(bool trash, const std::string& homeTrash, RemovalSink* sink)
    : trash_(trash ? std::make_unique<Trash>(homeTrash, sink) : nullptr), sink_(sink) {}

int Removals::Remove(DirTree& tree, HostDir& dir, const char* name, const Identity& expected,
                     std::string_view label, HostStat& st) {
  st = HostStat();
  if (const int e = tree.EnsureOpen(dir)) return e;
  // A file unlinked is held until its descriptor's close, which the background makes.
  UniqueFd held;
  if (const int e =
          LookBeforeRemoving(dir, name, expected, st, trash_ == nullptr ? &held : nullptr)) {
    return e;
  }
  // What went is told only to a sink, and only the trash needs the directory's host path.
  Removal removal;
  std::string dirPath;
  if (trash_ != nullptr || sink_ != nullptr) {
    removal.label = std::string(label);
    dirPath = tree.HostPathOf(dir);
    removal.hostPath = dirPath;
    if (removal.hostPath.back() != '/') removal.hostPath.push_back('/');
    removal.hostPath += name;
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
  int error = 0;
  if (trash_ != nullptr) {
    error = trash_->Move(dir, name, st, dirPath, removal);
  } else if (::unlinkat(dir.fd.get(), name, 0) != 0) {
    error = errno;
  }
  // Told before the descriptor goes to the background, whose hand-over may wait: a run killed
  // meanwhile loses at most the line in flight.
  if (error == 0 && sink_ != nullptr) sink_->Removed(removal);
  freeing_.Close(std::move(held));
  return error;
}

}  // namespace vk::hostfs
