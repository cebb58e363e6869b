#include "host/records/undo.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <set>
#include <vector>

#include "host/records/journal_folder.h"
#include "host/records/journal_format.h"
#include "host/records/printable_path.h"
#include "host/records/run_journal.h"
#include "host/records/trashed_files.h"
#include "hostfs/host_stat.h"
#include "hostfs/trash_folder.h"
#include "hostfs/unique_fd.h"

namespace vk::host {

namespace {

constexpr int kExitRefused = 2;

struct RunToUndo {
  std::string name;
  hostfs::UniqueFd fd;
  Journal journal;
};

// What became of one file.
struct Outcome {
  bool back = false;
  std::string note;  // after the path: " (…)" when back, ": why" when not
};

Outcome Restore(TrashedFiles& trashed, const JournalEntry& entry) {
  TrashedFiles::Place place;
  std::string why;
  if (!trashed.Check(entry, place, why)) return {false, ": " + why};
  hostfs::HostStat inTrash;
  const int e = hostfs::StatAt(place.folder->files.get(), entry.name.c_str(), inTrash);
  if (e == ENOENT) {
    // Never moved (the run was cut off before), put back by another tool, or emptied away.
    // An info file this program left behind without its file is of no use to anyone.
    const TrashedFiles::Info info = trashed.InfoOf(place, entry);
    if (info == TrashedFiles::Info::kAgrees || info == TrashedFiles::Info::kCutOff) {
      trashed.RemoveInfo(place, entry);
    }
    hostfs::HostStat here;
    if (hostfs::StatAt(place.dirFd, place.name.c_str(), here) == 0 && here.id.SameAs(entry.id)) {
      return {true, " (it was in its place)"};
    }
    return {false, ": it is no longer in the trash"};
  }
  if (e != 0) return {false, std::string(": ") + std::strerror(e)};
  if (!inTrash.id.SameAs(entry.id))
    return {false, ": another file lies in the trash under its name"};
  switch (trashed.InfoOf(place, entry)) {
    case TrashedFiles::Info::kAgrees:
      break;
    case TrashedFiles::Info::kMissing:
      return {false, ": its info file in the trash is gone"};
    case TrashedFiles::Info::kOtherPlace:
    case TrashedFiles::Info::kCutOff:
      return {false, ": its info file in the trash names another place"};
  }
  const int error = hostfs::RenameNoReplace(place.folder->files.get(), entry.name.c_str(),
                                            place.dirFd, place.name.c_str());
  if (error == EEXIST) return {false, ": its place is taken"};
  if (error != 0) return {false, std::string(": ") + std::strerror(error)};
  trashed.RemoveInfo(place, entry);
  return {true, ""};
}

// The journal names of the last run and of those going on when it began, oldest first.
std::vector<std::string> LastRuns(const JournalFolder& folder, const std::string& last,
                                  const Journal& journal) {
  std::set<std::string> present;
  for (const JournalFolder::Entry& e : folder.List()) present.insert(e.name);
  std::vector<std::string> names;
  for (const std::string& with : journal.with) {
    if (with != last && present.count(with) != 0) names.push_back(with);
  }
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  names.push_back(last);
  return names;
}

}  // namespace

int UndoLastRun(const std::string& journalFolder, const std::string& homeTrash, std::FILE* out,
                std::FILE* err) {
  const uid_t uid = ::geteuid();
  JournalFolder folder;
  std::string why;
  if (const int e = folder.Open(journalFolder, false, uid, why)) {
    if (e == ENOENT) {
      std::fprintf(err, "veskaro: no run to undo (%s)\n", PrintablePath(why).c_str());
      return 1;
    }
    std::fprintf(err, "veskaro: --undo: %s; nothing is undone\n", PrintablePath(why).c_str());
    return kExitRefused;
  }
  // Two --undo at once, or a run beginning meanwhile, take turns.
  folder.Lock();
  const std::vector<JournalFolder::Entry> journals = folder.List();
  if (journals.empty()) {
    std::fprintf(err, "veskaro: no run to undo (no journal in %s)\n",
                 PrintablePath(journalFolder).c_str());
    return 1;
  }
  // The last run's journal, then those of the runs going on when it began.
  std::vector<RunToUndo> runs;
  std::vector<std::string> names{journals.back().name};
  for (std::size_t i = 0; i < names.size(); ++i) {
    RunToUndo run;
    run.name = names[i];
    std::string text;
    if (folder.OpenJournal(run.name, uid, run.fd, why) != 0) {
      std::fprintf(err, "veskaro: --undo: %s; nothing is undone\n", PrintablePath(why).c_str());
      return kExitRefused;
    }
    const std::string shown = PrintablePath(folder.path() + "/" + run.name);
    if (!ReadWhole(run.fd.get(), text) || !ParseJournal(text, run.journal)) {
      std::fprintf(err, "veskaro: %s is no journal of a run\n", shown.c_str());
      return 1;
    }
    if (run.journal.version != kJournalVersion) {
      std::fprintf(err,
                   "veskaro: %s was written by an older veskaro, whose lines --undo cannot "
                   "check; trash-restore puts its files back\n",
                   shown.c_str());
      return 1;
    }
    if (folder.Live(run.name)) {
      std::fprintf(err, "veskaro: the run of %s (started %s) is still going; nothing is undone\n",
                   shown.c_str(), run.journal.started.c_str());
      return 1;
    }
    if (i == 0) {
      const std::vector<std::string> all = LastRuns(folder, run.name, run.journal);
      names.insert(names.end(), all.begin(), all.end() - 1);
    }
    runs.push_back(std::move(run));
  }
  // Oldest first: the last run's journal came first.
  std::rotate(runs.begin(), runs.begin() + 1, runs.end());

  const std::string runText =
      runs.size() == 1
          ? "the last run (" + runs.back().journal.started + ")"
          : "the last " + std::to_string(runs.size()) + " runs, which went on at the same time";
  std::size_t deleted = 0;
  std::size_t moved = 0;
  std::size_t pending = 0;
  std::size_t back = 0;
  TrashedFiles trashed(homeTrash, uid);
  for (RunToUndo& run : runs) {
    for (const JournalEntry& entry : run.journal.entries) {
      if (!entry.trashed) {
        ++deleted;
        continue;
      }
      if (entry.failed) continue;
      ++moved;
      if (entry.restored) continue;
      ++pending;
      const Outcome outcome = Restore(trashed, entry);
      const std::string shown = PrintablePath(entry.path);
      if (outcome.back) {
        ++back;
        WriteJournalLine(run.fd.get(), RestoredLine(entry.folder, entry.name));
        std::fprintf(out, "restored: %s%s\n", shown.c_str(), outcome.note.c_str());
      } else {
        std::fprintf(out, "not restored: %s%s\n", shown.c_str(),
                     PrintablePath(outcome.note).c_str());
      }
    }
  }
  if (deleted > 0) {
    std::fprintf(out, "%s deleted %zu file(s) without --trash: they cannot be put back\n",
                 runText.c_str(), deleted);
  }
  if (pending == 0) {
    if (deleted > 0) return 1;
    if (moved == 0) {
      std::fprintf(out, "%s deleted nothing: nothing to undo\n", runText.c_str());
    } else {
      std::fprintf(out, "%s moved %zu file(s) into the trash: nothing left to undo\n",
                   runText.c_str(), moved);
    }
    return 0;
  }
  std::fprintf(out, "%zu of %zu file(s) restored\n", back, pending);
  return back == pending && deleted == 0 ? 0 : 1;
}

}  // namespace vk::host
