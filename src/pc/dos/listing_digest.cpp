// What a listing leaves behind when it leaves the cache (its digest: the entries a search for the
// searched names finds, packed), and the partial listing made of a digest again.
#include <cstring>

#include "pc/dos/listing.h"
#include "pc/dos/short_name.h"

namespace vk::dos {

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
  extent_ = Extent::kPartial;
  canonical_ = false;
  Bump();
}

}  // namespace vk::dos
