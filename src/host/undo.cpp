#include "host/undo.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "host/journal_format.h"
#include "host/printable_path.h"
#include "host/run_journal.h"
#include "pc/dos/host_stat.h"
#include "pc/dos/trash_folder.h"
#include "pc/dos/unique_fd.h"

namespace vk::host {

namespace {

using dos::UniqueFd;

enum class Result {
  kRestored,
  kAlreadyBack,
  kTaken,
  kDirectoryGone,
  kDirectoryChanged,
  kNotInTrash,
  kFailed
};

// A directory by its absolute path, reached name by name from the root without following a
// symlink; the errno when it cannot be (ENOTDIR for a symlink on the way).
int OpenDirectory(const std::string& path, UniqueFd& out) {
  if (path.empty() || path.front() != '/') return EINVAL;
  UniqueFd at(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (!at.valid()) return errno;
  std::size_t pos = 1;
  while (pos < path.size()) {
    const std::size_t end = std::min(path.find('/', pos), path.size());
    const std::string name = path.substr(pos, end - pos);
    pos = end + 1;
    if (name.empty() || name == ".") continue;
    if (name == "..") return EINVAL;
    UniqueFd next(::openat(at.get(), name.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!next.valid()) return errno == ELOOP ? ENOTDIR : errno;
    at = std::move(next);
  }
  out = std::move(at);
  return 0;
}

bool Holds(int dirFd, const std::string& name, const dos::Identity& id) {
  dos::HostStat st;
  return dos::StatAt(dirFd, name.c_str(), st) == 0 && st.id.SameAs(id);
}

void RemoveInfo(int folderFd, const std::string& name) {
  UniqueFd info(::openat(folderFd, "info", O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (info.valid()) ::unlinkat(info.get(), (name + ".trashinfo").c_str(), 0);
}

Result Restore(const JournalEntry& entry, int& error) {
  const std::size_t slash = entry.path.rfind('/');
  const std::string dirPath = slash == 0 ? "/" : entry.path.substr(0, slash);
  const std::string name = entry.path.substr(slash + 1);
  UniqueFd dir;
  if (const int e = OpenDirectory(dirPath, dir)) {
    return e == ENOENT ? Result::kDirectoryGone : Result::kDirectoryChanged;
  }
  dos::HostStat st;
  if (dos::StatFd(dir.get(), st) != 0 || !st.id.SameAs(entry.dirId)) {
    return Result::kDirectoryChanged;
  }
  // What lies in the trash under its name must be the very file that went there.
  UniqueFd folder;
  UniqueFd files;
  if (OpenDirectory(entry.folder, folder) == 0) {
    files.Reset(::openat(folder.get(), "files", O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  }
  if (!files.valid() || !Holds(files.get(), entry.name, entry.id)) {
    // Put back by another tool (trash-restore, a file manager), or emptied away.
    if (!Holds(dir.get(), name, entry.id)) return Result::kNotInTrash;
    // An info file left behind without its file is of no use to anyone.
    dos::HostStat st;
    if (files.valid() && dos::StatAt(files.get(), entry.name.c_str(), st) == ENOENT) {
      RemoveInfo(folder.get(), entry.name);
    }
    return Result::kAlreadyBack;
  }
  error = dos::RenameNoReplace(files.get(), entry.name.c_str(), dir.get(), name.c_str());
  if (error == EEXIST) return Result::kTaken;
  if (error != 0) return Result::kFailed;
  RemoveInfo(folder.get(), entry.name);
  return Result::kRestored;
}

std::string Why(Result result, int error) {
  switch (result) {
    case Result::kTaken:
      return "its place is taken";
    case Result::kDirectoryGone:
      return "its directory is gone";
    case Result::kDirectoryChanged:
      return "its directory is no longer the one it was";
    case Result::kNotInTrash:
      return "it is no longer in the trash";
    case Result::kFailed:
      return std::strerror(error);
    case Result::kRestored:
    case Result::kAlreadyBack:
      break;
  }
  return {};
}

bool ReadFile(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream buffer;
  buffer << in.rdbuf();
  text = buffer.str();
  return true;
}

}  // namespace

int UndoLastRun(const std::string& journalFolder, std::FILE* out, std::FILE* err) {
  const std::string path = RunJournal::LastIn(journalFolder);
  std::string text;
  Journal journal;
  if (journalFolder.empty() || !ReadFile(path, text)) {
    std::fprintf(err, "veskaro: no run to undo (no journal %s)\n", PrintablePath(path).c_str());
    return 1;
  }
  if (!ParseJournal(text, journal)) {
    std::fprintf(err, "veskaro: %s is no journal of a run\n", PrintablePath(path).c_str());
    return 1;
  }
  const std::string run = "the last run (" + journal.started + ")";
  if (!journal.trash) {
    if (journal.entries.empty()) {
      std::fprintf(out, "%s deleted nothing: nothing to undo\n", run.c_str());
      return 0;
    }
    std::fprintf(out, "%s deleted %zu file(s) without --trash: they cannot be put back\n",
                 run.c_str(), journal.entries.size());
    return 1;
  }
  std::size_t pending = 0;
  std::size_t back = 0;
  for (const JournalEntry& entry : journal.entries) {
    if (!entry.trashed || journal.Restored(entry)) continue;
    ++pending;
    int error = 0;
    const Result result = Restore(entry, error);
    const std::string shown = PrintablePath(entry.path);
    if (result == Result::kRestored || result == Result::kAlreadyBack) {
      ++back;
      AppendToJournal(path, RestoredLine(entry.folder, entry.name));
      std::fprintf(out, "restored: %s%s\n", shown.c_str(),
                   result == Result::kAlreadyBack ? " (it was back already)" : "");
    } else {
      std::fprintf(out, "not restored: %s: %s\n", shown.c_str(), Why(result, error).c_str());
    }
  }
  if (pending == 0) {
    std::fprintf(out, "%s moved %zu file(s) into the trash: nothing left to undo\n", run.c_str(),
                 journal.entries.size());
    return 0;
  }
  std::fprintf(out, "%zu of %zu file(s) restored\n", back, pending);
  return back == pending ? 0 : 1;
}

}  // namespace vk::host
