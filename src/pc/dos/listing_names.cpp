// The DOS names of a listing's entries: plain names where a host name shows as itself, aliases
// with numeric tails where it does not, the names a directory gave kept across a reading anew.
#include <algorithm>
#include <cstring>

#include "pc/dos/listing.h"
#include "pc/dos/short_name.h"

namespace vk::dos {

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
