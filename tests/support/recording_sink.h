// A removal sink that keeps what it heard, in order: the entries that went, and each event as a
// line ("trashing NAME", "not trashed NAME", "removed LABEL", "refused LABEL: why").
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "hostfs/removal_sink.h"

namespace vk::test {

struct RecordingSink : hostfs::RemovalSink {
  std::vector<hostfs::Removal> removals;
  std::vector<std::string> events;
  bool recordMoves = true;              // what Trashing answers
  std::function<void()> whileTrashing;  // happens right before the move

  bool Trashing(const hostfs::Removal& removal) override {
    events.push_back("trashing " + removal.trashName);
    if (whileTrashing) whileTrashing();
    return recordMoves;
  }
  void NotTrashed(const hostfs::Removal& removal) override {
    events.push_back("not trashed " + removal.trashName);
  }
  void Removed(const hostfs::Removal& removal) override {
    removals.push_back(removal);
    events.push_back("removed " + removal.label);
  }
  void Refused(const hostfs::Removal& removal, std::string_view why) override {
    events.push_back("refused " + removal.label + ": " + std::string(why));
  }
};

}  // namespace vk::test
