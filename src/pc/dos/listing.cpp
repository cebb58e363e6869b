#include "pc/dos/listing.h"

#include <algorithm>
#include <cstring>

#include "pc/dos/short_name.h"

namespace vk::dos {

namespace {

// Directories that shrink a lot are compacted once this many removed entries stand in order.
constexpr std::size_t kCompactAfter = 64;

}  // namespace

Listing::Listing(uint64_t& generations) : generations_(generations) {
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
  partial_ = false;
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

// Plain names first, then the aliases in byte order of their host names: the same names as
// taking every entry in byte order (NameInByteOrder), as long as no plain name collides with
// another and no alias would take the name of an entry that comes after it in byte order, which
// there would have got an alias itself. Undoes itself and answers false otherwise.
bool Listing::NamePlainly(const std::vector<uint32_t>& pending) {
  std::vector<uint32_t> plain;
  std::vector<uint32_t> aliased;
  const auto undo = [&] {
    for (const uint32_t i : plain) index_.Erase(entries_[i].name);
    for (const uint32_t i : aliased) {
      if (entries_[i].Has(Entry::kTail)) index_.Erase(entries_[i].name);
      entries_[i].flags &= static_cast<uint8_t>(~(Entry::kTail | Entry::kRemoved));
    }
    ClearTails();
    return false;
  };
  for (const uint32_t i : pending) {
    Entry& e = entries_[i];
    HostNameToCp437(HostName(e), scratch_);
    if (!ShowsAsItself(scratch_)) {
      aliased.push_back(i);
      continue;
    }
    const NameKey name = NameKey::From(scratch_);
    // Two names the same but for their case: the first in byte order keeps it.
    if (!index_.Insert(name, i)) return undo();
    e.name = name;
    plain.push_back(i);
  }
  std::sort(aliased.begin(), aliased.end(), [this](uint32_t a, uint32_t b) {
    return HostName(entries_[a]) < HostName(entries_[b]);
  });
  for (const uint32_t i : aliased) {
    HostNameToCp437(HostName(entries_[i]), scratch_);
    if (!GiveAlias(i, scratch_, true)) return undo();
  }
  return true;
}

void Listing::NameInByteOrder(std::vector<uint32_t>& pending) {
  std::sort(pending.begin(), pending.end(), [this](uint32_t a, uint32_t b) {
    return HostName(entries_[a]) < HostName(entries_[b]);
  });
  for (uint32_t i : pending) {
    HostNameToCp437(HostName(entries_[i]), scratch_);
    const NameKey name = NameKey::From(scratch_);
    if (ShowsAsItself(scratch_) && index_.Insert(name, i)) {
      entries_[i].name = name;
    } else {
      GiveAlias(i, scratch_);
    }
  }
}

uint32_t& Listing::NextTail(NameKey stem, uint32_t first) {
  uint32_t at = tailStems_.Find(stem);
  if (at == NameIndex::kNone) {
    at = static_cast<uint32_t>(nextTail_.size());
    nextTail_.push_back(first);
    tailStems_.Insert(stem, at);
  }
  return nextTail_[at];
}

bool Listing::GiveAlias(uint32_t i, std::string_view cp437, bool plainTaken) {
  const AliasBasis basis = BasisOf(cp437);
  // The smallest free tail: tails of one width are counted per stem, so that the names of many
  // bases with the same start (file0001.dat, file0002.dat, …) do not each walk past the tails
  // the others took.
  uint32_t first = 1;
  for (int digits = 1; digits <= 7; ++digits, first *= 10) {
    const uint32_t end = first * 10;
    uint32_t& next = NextTail(TailStem(basis, digits), first);
    for (; next < end; ++next) {
      const NameKey alias = AliasWithTail(basis, next);
      if (index_.Insert(alias, i)) {
        ++next;
        entries_[i].name = alias;
        entries_[i].flags |= Entry::kTail;
        return true;
      }
      // With the plain names taken first, one that comes later in byte order would have lost
      // this name to the alias.
      if (plainTaken) {
        const uint32_t holder = index_.Find(alias);
        if (!entries_[holder].Has(Entry::kTail) &&
            HostName(entries_[holder]) > HostName(entries_[i])) {
          return false;
        }
      }
    }
  }
  // Ten million aliases of one stem: the entry stays without a DOS name and is not shown.
  entries_[i].flags |= Entry::kRemoved;
  return true;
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

// A digest holds, for each entry, a byte of its kind and flags, a byte of its host name's length,
// its DOS name unless that is the host name as it is (kDigestNamed), and the host name: most
// directories keep one, so it is kept short.
constexpr uint8_t kDigestKind = 0x07;
constexpr uint8_t kDigestNamed = 0x80;
static_assert((kDigestKind & (Entry::kTail | Entry::kGiven | kDigestNamed)) == 0);

std::string Listing::Digest() const {
  std::string digest;
  std::string plain;
  for (const uint32_t i : searchedOrder_) {
    const Entry& e = entries_[i];
    if (e.Has(Entry::kRemoved)) continue;
    const std::string_view host = HostName(e);
    HostNameToCp437(host, plain);
    const bool named = !ShowsAsItself(plain) || NameKey::From(plain) != e.name;
    char head[2 + 12];
    head[0] =
        static_cast<char>((static_cast<uint8_t>(e.kind) & kDigestKind) |
                          (e.flags & (Entry::kTail | Entry::kGiven)) | (named ? kDigestNamed : 0));
    head[1] = static_cast<char>(static_cast<uint8_t>(host.size()));
    if (named) {
      std::memcpy(head + 2, &e.name.hi, 8);
      std::memcpy(head + 10, &e.name.lo, 4);
    }
    digest.append(head, named ? sizeof head : 2);
    digest.append(host);
  }
  return digest;
}

void Listing::LoadDigest(std::string_view digest, std::shared_ptr<const SearchedNames> searched) {
  searched_ = std::move(searched);
  ownChangeNs = 0;
  entries_.clear();
  hostNames_.clear();
  index_.Clear();
  ClearTails();
  for (std::size_t at = 0; at + 2 <= digest.size();) {
    const auto bits = static_cast<uint8_t>(digest[at]);
    const auto length = static_cast<uint8_t>(digest[at + 1]);
    const bool named = (bits & kDigestNamed) != 0;
    const std::size_t nameAt = at + 2 + (named ? 12 : 0);
    const std::string_view host = digest.substr(nameAt, length);
    const uint32_t i = AppendEntry(host, static_cast<Kind>(bits & kDigestKind));
    Entry& e = entries_[i];
    if (named) {
      std::memcpy(&e.name.hi, digest.data() + at + 2, 8);
      std::memcpy(&e.name.lo, digest.data() + at + 10, 4);
    } else {
      HostNameToCp437(host, scratch_);
      e.name = NameKey::From(scratch_);
    }
    e.flags = static_cast<uint8_t>(bits & (Entry::kTail | Entry::kGiven));
    index_.Insert(e.name, i);
    at = nameAt + length;
  }
  order_.resize(entries_.size());
  for (uint32_t i = 0; i < entries_.size(); ++i) order_[i] = i;
  searchedOrder_ = order_;
  removedInOrder_ = 0;
  partial_ = true;
  canonical_ = false;
  Bump();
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

bool Listing::TakeTail(uint32_t i, const TailMemories& tails) {
  const uint64_t hash = std::hash<std::string_view>{}(HostName(entries_[i]));
  const auto it = std::lower_bound(tails.begin(), tails.end(), hash,
                                   [](const TailMemory& m, uint64_t h) { return m.hostHash < h; });
  if (it == tails.end() || it->hostHash != hash) return false;
  HostNameToCp437(HostName(entries_[i]), scratch_);
  const NameKey alias = AliasWithTail(BasisOf(scratch_), it->tail);
  if (!index_.Insert(alias, i)) return false;
  entries_[i].name = alias;
  entries_[i].flags |= Entry::kTail;
  return true;
}

NameMemory Listing::Remember(bool tailsOnly) const {
  NameMemory memory;
  for (const Entry& e : entries_) {
    if (e.Has(Entry::kRemoved) || (tailsOnly && !e.Has(Entry::kTail))) continue;
    memory.emplace(std::string(HostName(e)), RememberedName{e.name, e.Has(Entry::kTail)});
  }
  return memory;
}

}  // namespace vk::dos
