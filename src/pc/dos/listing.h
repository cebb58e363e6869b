// The listing of one host directory as DOS sees it: every entry with its host name, its DOS
// name (the name itself or an alias), and what was last shown of it. Names are looked up by a
// hash; the entries are kept in DOS name order for find-first/next. The program's own
// deletions and creations change the listing in place; aliases once given stay.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "pc/dos/dir_reader.h"
#include "pc/dos/host_stat.h"
#include "pc/dos/name_index.h"
#include "pc/dos/name_key.h"

namespace vk::dos {

// The DOS names a directory gave, by host name, kept across a new reading of the directory.
struct RememberedName {
  NameKey name;
  bool tail = false;
};
using NameMemory = std::unordered_map<std::string, RememberedName, HostNameHash, std::equal_to<>>;

// When a directory was read: its modification and change times.
struct DirStamp {
  int64_t mtimeSec = 0, ctimeSec = 0;
  uint32_t mtimeNsec = 0, ctimeNsec = 0;
  static DirStamp Of(const HostStat& st) {
    return {st.mtimeSec, st.ctimeSec, st.mtimeNsec, st.ctimeNsec};
  }
  friend bool operator==(const DirStamp&, const DirStamp&) = default;
};

struct Entry {
  enum Flags : uint8_t {
    kRemoved = 1,  // deleted or gone; kept so entry numbers stay
    kFresh = 2,    // attr, size and stamp are current
    kShown = 4,    // shownId is the identity the entry had when it was last shown
    kTail = 8,     // the DOS name is an alias with a numeric tail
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

class Listing {
 public:
  static constexpr uint32_t kNone = UINT32_MAX;

  // `generations` is a counter shared by all listings, so that a position remembered by a
  // search is never mistaken for one of another listing or of an older order.
  explicit Listing(uint64_t& generations);

  // Reads the directory open at `dirFd`. Entries whose host names `keep` holds get their
  // remembered names again; the others are named in byte order of their host names. Returns 0
  // or the errno.
  int Load(int dirFd, DirReader& reader, const NameMemory* keep);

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

  // The entries in ascending DOS name order; removed entries may still stand in it.
  std::size_t OrderSize() const { return order_.size(); }
  uint32_t OrderAt(std::size_t pos) const { return order_[pos]; }
  // The first position whose name is greater than `name`.
  std::size_t PositionAfter(NameKey name) const;
  uint64_t generation() const { return generation_; }

  std::size_t EntryCount() const { return entries_.size(); }
  std::size_t LiveCount() const { return index_.size(); }
  // The names to give again when the directory is read anew: all of them, or only the aliases
  // with tails (the others follow from the host names).
  NameMemory Remember(bool tailsOnly) const;

  DirStamp stamp;
  // The directory changed so shortly before it was read that a change in the same tick of the
  // host's file time would leave the stamp as it is: such a listing is read again on a miss.
  bool racy = false;

 private:
  uint32_t AppendEntry(std::string_view hostName, Kind kind);
  void NameInByteOrder(std::vector<uint32_t>& pending);
  bool NamePlainly(const std::vector<uint32_t>& pending);
  void GiveAlias(uint32_t i, std::string_view cp437);
  void BuildOrder();
  void Bump() { generation_ = ++generations_; }

  uint64_t& generations_;
  uint64_t generation_ = 0;
  std::vector<Entry> entries_;
  std::string hostNames_;  // every host name followed by a zero byte
  NameIndex index_;
  std::vector<uint32_t> order_;
  std::size_t removedInOrder_ = 0;
  // Per alias basis, the smallest tail number that may still be free.
  std::unordered_map<NameKey, uint32_t, NameKeyHash> nextTail_;
  std::string scratch_;
};

}  // namespace vk::dos
