#include "pc/dos/listing.h"

#include <algorithm>
#include <cstring>

#include "pc/dos/short_name.h"

namespace vk::dos {

namespace {

// Directories that shrink a lot are compacted once this many removed entries stand in order.
constexpr std::size_t kCompactAfter = 64;

}  // namespace

Listing::Listing(uint64_t& generations) : generations_(&generations) {
  Bump();
}

uint32_t Listing::AppendEntry(std::string_view hostName, Kind kind) {
  Entry e;
  e.hostOffset = static_cast<uint32_t>(hostNames_.size());
  e.hostLength = static_cast<uint16_t>(hostName.size());
  e.kind = kind;
  hostNames_.append(hostName);
  hostNames_.push_back('\0');
  entries_.push_back(e);
  return static_cast<uint32_t>(entries_.size() - 1);
}

int Listing::Load(int dirFd, bool readBefore, bool wholeReads, DirReader& reader,
                  const NameMemory* keep, const TailMemories* tails,
                  std::shared_ptr<const SearchedNames> searched) {
  searched_ = std::move(searched);
  extent_ = Extent::kWhole;
  ownChangeNs = 0;
  canonical_ = (keep == nullptr || keep->empty()) && (tails == nullptr || tails->empty());
  entries_.clear();
  hostNames_.clear();
  index_.Clear();
  order_.clear();
  removedInOrder_ = 0;
  ClearTails();
  const int error =
      reader.ForEach(dirFd, readBefore, wholeReads,
                     [this](std::string_view name, Kind kind) { AppendEntry(name, kind); });
  if (error != 0) return error;
  index_.Reserve(entries_.size());

  std::vector<uint32_t> pending;
  pending.reserve(entries_.size());
  for (uint32_t i = 0; i < entries_.size(); ++i) {
    if (keep != nullptr && !keep->empty()) {
      const auto it = keep->find(HostName(entries_[i]));
      if (it != keep->end() && index_.Insert(it->second.name, i)) {
        entries_[i].name = it->second.name;
        if (it->second.tail) entries_[i].flags |= Entry::kTail;
        continue;
      }
    }
    if (tails != nullptr && !tails->empty() && TakeTail(i, *tails)) continue;
    pending.push_back(i);
  }
  if (!NamePlainly(pending)) NameInByteOrder(pending);
  BuildOrder();
  BuildSearchedOrder();
  Bump();
  return 0;
}

void Listing::BuildOrder() {
  struct Keyed {
    NameKey name;
    uint32_t entry;
  };
  std::vector<Keyed> keyed;
  keyed.reserve(entries_.size());
  for (uint32_t i = 0; i < entries_.size(); ++i) {
    if (!entries_[i].Has(Entry::kRemoved)) keyed.push_back({entries_[i].name, i});
  }
  std::sort(keyed.begin(), keyed.end(),
            [](const Keyed& a, const Keyed& b) { return a.name < b.name; });
  order_.resize(keyed.size());
  for (std::size_t k = 0; k < keyed.size(); ++k) order_[k] = keyed[k].entry;
  removedInOrder_ = 0;
}

void Listing::BuildSearchedOrder() {
  searchedOrder_.clear();
  if (searched_ == nullptr || searched_->patterns.empty()) return;
  for (const uint32_t i : order_) {
    if (!entries_[i].Has(Entry::kRemoved) && IsSearched(entries_[i])) searchedOrder_.push_back(i);
  }
}

std::size_t Listing::PositionAfter(const std::vector<uint32_t>& order, NameKey name) const {
  const auto it = std::upper_bound(order.begin(), order.end(), name,
                                   [this](NameKey n, uint32_t i) { return n < entries_[i].name; });
  return static_cast<std::size_t>(it - order.begin());
}

std::size_t Listing::Bytes() const {
  return sizeof(Listing) + entries_.capacity() * sizeof(Entry) + hostNames_.capacity() +
         index_.Bytes() + (order_.capacity() + searchedOrder_.capacity()) * sizeof(uint32_t) +
         tailStems_.Bytes() + nextTail_.capacity() * sizeof(uint32_t);
}

uint32_t Listing::FindHost(std::string_view hostName) const {
  for (uint32_t i = 0; i < entries_.size(); ++i) {
    if (!entries_[i].Has(Entry::kRemoved) && HostName(entries_[i]) == hostName) return i;
  }
  return kNone;
}

uint32_t Listing::Add(std::string_view hostName, Kind kind) {
  canonical_ = false;
  const uint32_t i = AppendEntry(hostName, kind);
  HostNameToCp437(hostName, scratch_);
  const NameKey name = NameKey::From(scratch_);
  if (ShowsAsItself(scratch_) && index_.Insert(name, i)) {
    entries_[i].name = name;
  } else {
    GiveAlias(i, scratch_);
  }
  const NameKey added = entries_[i].name;
  order_.insert(order_.begin() + static_cast<std::ptrdiff_t>(PositionAfter(order_, added)), i);
  if (IsSearched(entries_[i])) {
    searchedOrder_.insert(
        searchedOrder_.begin() + static_cast<std::ptrdiff_t>(PositionAfter(searchedOrder_, added)),
        i);
  }
  Bump();
  return i;
}

void Listing::Remove(uint32_t i) {
  Entry& e = entries_[i];
  if (e.Has(Entry::kRemoved)) return;
  canonical_ = false;
  e.flags = Entry::kRemoved | (e.flags & Entry::kTail);
  index_.Erase(e.name);
  const uint32_t tail = TailNumber(e.name);
  if (e.Has(Entry::kTail)) {
    HostNameToCp437(HostName(e), scratch_);
    const uint32_t stem = tailStems_.Find(TailStem(BasisOf(scratch_), TailDigits(tail)));
    if (stem != NameIndex::kNone) nextTail_[stem] = std::min(nextTail_[stem], tail);
  } else if (tail != 0) {
    // A plain name that looks like an alias was freed; any basis may use it again.
    ClearTails();
  }
  if (++removedInOrder_ > kCompactAfter && removedInOrder_ * 2 > order_.size()) {
    const auto removed = [this](uint32_t k) { return entries_[k].Has(Entry::kRemoved); };
    std::erase_if(order_, removed);
    std::erase_if(searchedOrder_, removed);
    removedInOrder_ = 0;
    Bump();
  }
}

}  // namespace vk::dos
