// The listing of one host directory as DOS sees it: every entry with its host name, its DOS
// name (the name itself or an alias), and what was last shown of it. Names are looked up by a
// hash; the entries are kept in DOS name order for find-first/next. The program's own
// deletions and creations change the listing in place; aliases once given stay.
//
// listing.cpp reads a directory and keeps the orders; listing_names.cpp gives the DOS names
// (plain ones, aliases and their tails, the names kept across a reading anew);
// listing_digest.cpp packs what a listing leaving the cache leaves behind, and makes a
// partial listing of it again.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "pc/dos/host_words.h"
#include "pc/dos/name_index.h"
#include "pc/dos/name_key.h"
#include "pc/dos/searched_names.h"
#include "pc/dos/short_name.h"

namespace vk::dos {

// The DOS names a directory gave, by host name, kept across a new reading of the directory.
struct RememberedName {
  NameKey name;
  bool tail = false;
};
using NameMemory = std::unordered_map<std::string, RememberedName, HostNameHash, std::equal_to<>>;

// The numeric tails of the aliases a directory gave, by a hash of the host name: what stays of
// its names while its listing is not cached (an alias follows from its host name and its tail).
struct TailMemory {
  uint64_t hostHash = 0;
  uint32_t tail = 0;
};
using TailMemories = std::vector<TailMemory>;  // in ascending order of hostHash

struct Entry {
  enum Flags : uint8_t {
    kRemoved = 1,  // deleted or gone; kept so entry numbers stay
    kFresh = 2,    // attr, size and stamp are current
    kShown = 4,    // shownId is the identity the entry had when it was last shown
    kTail = 8,     // the DOS name is an alias with a numeric tail
    kGiven = 16,   // the DOS name was handed out or looked up: it must stay as it is
  };
  NameKey name;
  Identity shownId;
  uint64_t size = 0;
  uint32_t hostOffset = 0;
  uint16_t hostLength = 0;
  uint16_t date = 0;
  uint16_t time = 0;
  Kind kind = Kind::kUnknown;
  uint8_t attr = 0;
  uint8_t flags = 0;

  bool Has(uint8_t flag) const { return (flags & flag) != 0; }
};

struct DirNode;

// The directory cache's list of listings, threaded through the listings themselves.
struct CachedListings {
  using Node = DirNode;
  static LruLinks<CachedListings>* LinksOf(DirNode& node);  // dir_node.h
};

class Listing {
 public:
  static constexpr uint32_t kNone = UINT32_MAX;

  // What a listing holds of its directory.
  enum class Extent : uint8_t {
    kWhole,    // every entry, as read (Load: the first reading, or one anew with the names the
               // directory gave before)
    kPartial,  // only what a search for the searched names finds, made again of the digest a
               // whole listing left behind (LoadDigest)
  };

  // `generations` is a counter shared by all listings, so that a position remembered by a
  // search is never mistaken for one of another listing or of an older order.
  explicit Listing(uint64_t& generations);

  // A listing made elsewhere (read ahead in another thread, with a counter of its own) joins
  // the listings of `generations`.
  void JoinGenerations(uint64_t& generations) {
    generations_ = &generations;
    Bump();
  }

  // Reads the directory open at `dirFd` (`readBefore`: that descriptor was read before;
  // `wholeReads`: as DirReader::ForEach has it). Entries
  // whose host names `keep` holds get their remembered names again; the others are named in byte
  // order of their host names. The entries whose DOS names match one of `searched` are noted, so
  // that a search for one of those names goes through them alone. Returns 0 or the errno.
  int Load(int dirFd, bool readBefore, bool wholeReads, DirReader& reader, const NameMemory* keep,
           const TailMemories* tails, std::shared_ptr<const SearchedNames> searched);

  // A partial listing holds only some of the directory's entries: a name it does
  // not find may still be there, and only a search for the searched names may go through it.
  Extent extent() const { return extent_; }
  bool partial() const { return extent_ == Extent::kPartial; }
  // What a search for the searched names needs of the listing, packed: their entries with
  // their names and kinds. LoadDigest makes a partial listing of it again.
  std::string Digest() const;
  void LoadDigest(std::string_view digest, std::shared_ptr<const SearchedNames> searched);

  uint32_t Find(NameKey name) const { return index_.Find(name); }
  // The entry of a host name (a linear search: only for the rare lookups by host name).
  uint32_t FindHost(std::string_view hostName) const;
  // Adds an entry the program has just made and names it as a new entry of the directory.
  uint32_t Add(std::string_view hostName, Kind kind);
  void Remove(uint32_t i);

  Entry& at(uint32_t i) { return entries_[i]; }
  const Entry& at(uint32_t i) const { return entries_[i]; }
  std::string_view HostName(const Entry& e) const {
    return std::string_view(hostNames_).substr(e.hostOffset, e.hostLength);
  }
  // Host names are handed to the host with a terminating zero.
  const char* HostCName(const Entry& e) const { return hostNames_.data() + e.hostOffset; }

  // The entries in ascending DOS name order, all of them or only those that match the searched
  // names; removed entries may still stand in it.
  const std::vector<uint32_t>& Order(bool searchedOnly) const {
    return searchedOnly ? searchedOrder_ : order_;
  }
  // The first position of an order whose name is greater than `name`.
  std::size_t PositionAfter(const std::vector<uint32_t>& order, NameKey name) const;
  uint64_t generation() const { return generation_; }
  // The names the searched entries were picked for.
  const SearchedNames* searched() const { return searched_.get(); }
  // The memory the listing takes, roughly.
  std::size_t Bytes() const;

  std::size_t EntryCount() const { return entries_.size(); }
  std::size_t LiveCount() const { return index_.size(); }
  // The names to give again when the directory is read anew: all of them, or only the aliases
  // with tails (the others follow from the host names).
  NameMemory Remember(bool tailsOnly) const;
  // The tails a reading anew of the directory would not give again by itself: all of them once
  // the listing was named with remembered names or changed, else those handed out.
  // `remembered` tells a name kept elsewhere (a subdirectory's node keeps its own).
  template <typename Remembered>
  TailMemories Tails(Remembered&& remembered) const;

  // When the program last changed the directory the listing stands for (real time).
  int64_t ownChangeNs = 0;
  // The place of the listing's directory in the cache's list of listings: a node is in that
  // list exactly while it has a listing, so the links go with it and cost the node nothing.
  LruLinks<CachedListings> cacheLinks;

 private:
  uint32_t AppendEntry(std::string_view hostName, Kind kind);
  void NameInByteOrder(std::vector<uint32_t>& pending);
  bool NamePlainly(const std::vector<uint32_t>& pending);
  // Names an entry by the smallest free tail (`plainTaken`: plain names are all taken already,
  // see NamePlainly; false when a later one holds the name it should get).
  bool GiveAlias(uint32_t i, std::string_view cp437, bool plainTaken = false);
  bool TakeTail(uint32_t i, const TailMemories& tails);
  void BuildOrder();
  void BuildSearchedOrder();
  bool IsSearched(const Entry& e) const {
    return searched_ != nullptr && searched_->Matches(e.name);
  }
  void Bump() { generation_ = ++*generations_; }

  uint64_t* generations_;
  uint64_t generation_ = 0;
  std::vector<Entry> entries_;
  std::string hostNames_;  // every host name followed by a zero byte
  NameIndex index_;
  std::vector<uint32_t> order_;
  std::vector<uint32_t> searchedOrder_;
  std::shared_ptr<const SearchedNames> searched_;
  std::size_t removedInOrder_ = 0;
  Extent extent_ = Extent::kWhole;
  // Named in byte order of the host names alone and unchanged since: the same directory read
  // anew is named the same.
  bool canonical_ = true;
  // Per alias basis, the smallest tail number that may still be free.
  // (by stem, through an index into the counts)
  NameIndex tailStems_;
  std::vector<uint32_t> nextTail_;
  uint32_t& NextTail(NameKey stem, uint32_t first);
  void ClearTails() {
    tailStems_.Clear();
    nextTail_.clear();
  }
  std::string scratch_;
};

template <typename Remembered>
TailMemories Listing::Tails(Remembered&& remembered) const {
  TailMemories tails;
  for (const Entry& e : entries_) {
    if (e.Has(Entry::kRemoved) || !e.Has(Entry::kTail)) continue;
    if (canonical_ && !e.Has(Entry::kGiven)) continue;
    if (remembered(HostName(e))) continue;
    tails.push_back({std::hash<std::string_view>{}(HostName(e)), TailNumber(e.name)});
  }
  std::sort(tails.begin(), tails.end(),
            [](const TailMemory& a, const TailMemory& b) { return a.hostHash < b.hostHash; });
  return tails;
}

}  // namespace vk::dos
