// The directory cache and the reading ahead of a walk of subdirectories: where a walk begins,
// what it takes of each directory it goes into, the listing read ahead made the directory's own.
#include <utility>

#include "pc/dos/dir_cache.h"
#include "pc/dos/listing_ahead.h"

namespace vk::dos {

namespace {

// A listing that left the cache is given to the readers ahead to fill again while it takes no
// more than this: most directories are small.
constexpr std::size_t kMostRecycledBytes = std::size_t{16} << 10;
constexpr std::size_t kRecycledAtATime = 32;

}  // namespace

void DirCache::WalkBegins(DirNode& node, const FcbPattern& pattern, uint8_t mask) {
  const Operation operation(*this);
  if (readAhead_ == nullptr || node.detached || node.listing == nullptr || !node.fd.valid()) {
    return;
  }
  // A walk begins where it was not led by a walk going on.
  if (node.ahead == nullptr) {
    node.ahead = std::make_unique<WalkAhead>();
    node.ahead->place = readAhead_->Begin();
  }
  if (node.ahead->place == nullptr || node.ahead->readAhead) return;
  auto reading = std::make_shared<ListingReading>(node.drive->wholeReads, searched_, pattern, mask);
  std::string names;
  reading->Subdirectories(*node.listing, names);
  // What was read before is not read ahead again.
  std::vector<bool> known;
  for (std::size_t at = 0; at < names.size();) {
    const std::string_view name(names.data() + at);
    const DirNode* child = node.Child(name);
    known.push_back(child != nullptr && child->Read());
    at += name.size() + 1;
  }
  readAhead_->Walked(node.ahead->place, node.fd.get(), node.id.dev, std::move(names), known,
                     std::move(reading));
}

void DirCache::WalkEnded(DirNode& node) {
  const Operation operation(*this);
  tree_.WalkEnded(node);
  DropAhead(node);
}

void DirCache::KeepAhead(DirNode& child, hostfs::ReadAhead::Taken& taken, const Identity& readId) {
  DropAhead(child);
  child.ahead = std::make_unique<WalkAhead>();
  child.ahead->place = std::move(taken.dir);
  child.ahead->readAhead = taken.read();
  // The listing read ahead is of the directory read; the name may hold another one now, and
  // what was known of the directory before stays.
  if (taken.made != nullptr && child.id.SameAs(readId) && !child.Read()) {
    child.ahead->listing = std::move(taken.made);
    child.ahead->seenMs = taken.opened.seenMs;
  }
}

bool DirCache::AdoptAhead(DirNode& node) {
  if (node.ahead == nullptr || node.ahead->listing == nullptr) return false;
  std::unique_ptr<ListingAhead> made(static_cast<ListingAhead*>(node.ahead->listing.release()));
  // Only a first reading of a directory, for the searched names of now, is made ahead.
  if (node.Read() || node.HasChildren() || !node.keptMatches.view().empty() ||
      node.keptTails != nullptr || made->listing->searched() != searched_.get()) {
    return false;
  }
  // Read a while ago: it stands only while the directory has the times it had then.
  if (NowMs() - node.ahead->seenMs >= kTrustMs) {
    HostStat st;
    if (StatFd(node.fd.get(), st) != 0 || DirStamp::Of(st) != made->stamp) return false;
  }
  ++reads_;
  std::unique_ptr<Listing> listing = std::move(made->listing);
  listing->JoinGenerations(generations_);
  node.fdRead = true;
  node.stamp = made->stamp;
  node.stampFresh = false;
  node.racy = made->stamp.ChangedJustBefore(made->readNs);
  node.stampCheckedMs = node.ahead->seenMs;
  node.ownChanges = false;
  node.digest = false;
  node.listing = std::move(listing);
  CountListing(node);
  return true;
}

void DirCache::RecycleAhead(std::unique_ptr<Listing> listing) {
  if (listing->Bytes() > kMostRecycledBytes) return;
  auto made = std::make_unique<ListingAhead>();
  made->listing = std::move(listing);
  recycling_.push_back(std::move(made));
  if (recycling_.size() >= kRecycledAtATime) {
    readAhead_->Recycle(recycling_);
    recycling_.clear();  // what found no room goes
  }
}

void DirCache::DropAhead(DirNode& node) {
  if (node.ahead == nullptr) return;
  if (readAhead_ != nullptr && node.ahead->place != nullptr) readAhead_->Done(*node.ahead->place);
  node.ahead.reset();
}

}  // namespace vk::dos
