// What a clean-up run tells whoever keeps a record of runs — on Linux the host's journal and
// log: that a run begins, for every file it found, once, what became of it, and that it ended.
// Files are named by their DOS paths; the record turns them into host paths itself.
#pragma once

#include <cstdint>
#include <string_view>

namespace vk::pc {

enum class RunOutcome : uint8_t {
  kDeleted,       // gone ("gelöscht")
  kKept,          // answered "Nein", "Abbruch" or Esc ("nicht gelöscht")
  kNotDeletable,  // still there ("nicht löschbar!")
  kFound,         // listed by a search run
};

class RunRecord {
 public:
  virtual ~RunRecord() = default;
  // A delete run (`deleting`) or a search run begins.
  virtual void RunStarted(bool deleting) = 0;
  // A file the run found, its size, and what became of it.
  virtual void FileDone(std::string_view dosPath, uint64_t size, RunOutcome outcome) = 0;
  // The run is over (before its report is shown).
  virtual void RunEnded() {}
};

}  // namespace vk::pc
