// A host directory as DOS has reached it: the host file-system layer's node (its descriptor, its
// identity, its subdirectories) with what DOS knows of its entries — its listing, or what was
// kept of one — and the DOS name it was entered by.
#pragma once

#include <cstdint>
#include <memory>

#include "hostfs/host_dir.h"
#include "hostfs/read_ahead.h"
#include "pc/dos/host_words.h"
#include "pc/dos/listing.h"
#include "pc/dos/name_key.h"

namespace vk::dos {

using hostfs::DescriptorState;
using hostfs::DriveRoot;
using hostfs::HostDir;
using hostfs::PackedName;

// When a directory was read: its modification and change times, in nanoseconds since the epoch
// (every directory node keeps one).
struct DirStamp {
  int64_t mtimeNs = 0, ctimeNs = 0;
  static DirStamp Of(const HostStat& st) {
    return {st.mtimeSec * 1'000'000'000 + st.mtimeNsec, st.ctimeSec * 1'000'000'000 + st.ctimeNsec};
  }
  // File times advance in coarse ticks: a directory changed less than this before it was read
  // may change again without its time moving.
  static constexpr int64_t kRacyNs = 50'000'000;
  // When the directory changed last, by its times.
  int64_t ChangedNs() const { return mtimeNs > ctimeNs ? mtimeNs : ctimeNs; }
  // Whether it was read (at `readNs`, real time) so shortly after it changed.
  bool ChangedJustBefore(int64_t readNs) const { return readNs - ChangedNs() < kRacyNs; }
  // Whole seconds, rounded down also before the epoch.
  int64_t mtimeSec() const {
    const int64_t sec = mtimeNs / 1'000'000'000;
    return mtimeNs % 1'000'000'000 < 0 ? sec - 1 : sec;
  }
  friend bool operator==(const DirStamp&, const DirStamp&) = default;
};

// A walk of subdirectories going through a directory: its place among what is read ahead for the
// walk (null: nothing is read ahead below it), and the listing read ahead for it until the
// directory is read.
struct WalkAhead {
  std::shared_ptr<hostfs::ReadAhead::Dir> place;
  std::unique_ptr<hostfs::ReadAhead::Made> listing;  // a ListingAhead
  uint32_t seenMs = 0;                               // when it was opened ahead (DirTree::NowMs)
  // Read ahead: its subdirectories are read ahead as that reading named them.
  bool readAhead = false;
};

// Every node of a DOS directory cache's tree is one of these (DirCache makes them all), so that
// a host directory node of it is always a DirNode.
struct DirNode : HostDir {
  bool ownChanges : 1 = false;  // the program changed the directory since (the listing knows)
  // What was read changed so shortly before it was read that a change in the same tick of the
  // host's file time would leave the stamp as it is: it is read again when next looked at.
  bool racy : 1 = false;
  // Without a listing: the directory read at `stamp` had what `kept` holds of a search for the
  // searched names `digestFor` (nothing, when it holds no matches).
  bool digest : 1 = false;
  bool tail : 1 = false;        // dosName is an alias with a numeric tail
  bool stampFresh : 1 = false;  // nothing read yet: `stamp` is from the look when it was opened
  uint32_t digestFor = 0;
  NameKey dosName;              // the DOS name by which it was entered
  uint32_t countedBytes = 0;    // what the listing counts against the cache's budget
  DirStamp stamp;               // the directory's times when what is known of its entries was read
  uint32_t stampCheckedMs = 0;  // when the listing was last compared with the directory
  std::unique_ptr<Listing> listing;
  // What stays of its listing while it is not whole: the entries a search for the searched
  // names finds (Listing::Digest), and the tails of aliases a reading anew would not give again.
  PackedName keptMatches;
  std::unique_ptr<TailMemories> keptTails;
  // While a walk of subdirectories goes through it, with directories read ahead.
  std::unique_ptr<WalkAhead> ahead;

  static DirNode& Of(HostDir& dir) { return static_cast<DirNode&>(dir); }
  static const DirNode& Of(const HostDir& dir) { return static_cast<const DirNode&>(dir); }
  // The directory it was entered from (null for a root and a node let go).
  DirNode* Up() const { return static_cast<DirNode*>(parent); }
  DirNode* Child(std::string_view name) const {
    return static_cast<DirNode*>(HostDir::Child(name));
  }

  // The directory's own modification time when last looked at.
  int64_t mtimeSec() const { return stamp.mtimeSec(); }
  // Whether what the node knows of its entries was read (a listing, whole or partial, or a
  // digest).
  bool Read() const { return listing != nullptr || digest; }
};

inline LruLinks<CachedListings>* CachedListings::LinksOf(DirNode& node) {
  return node.listing != nullptr ? &node.listing->cacheLinks : nullptr;
}

}  // namespace vk::dos
