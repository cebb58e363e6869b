#include "pc/dos/dir_cache.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <iterator>

#include "pc/dos/dos.h"
#include "pc/dos/host_errors.h"
#include "pc/dos/short_name.h"
#include "pc/dos/stamp.h"

namespace vk::dos {

namespace {

// A listing that left the cache is kept for the next reading while it takes no more than this.
constexpr std::size_t kMostSpareBytes = std::size_t{1} << 20;

// Directories read ahead of a walk may take at least this much besides the listings' budget.
constexpr std::size_t kLeastReadAheadBytes = std::size_t{64} << 10;

// The names to give again when a directory is read anew: those of its listing and those of the
// subdirectories entered from it.
NameMemory MemoryOf(const DirNode& node, uint64_t& generations) {
  NameMemory memory;
  if (node.listing != nullptr) {
    memory = node.listing->Remember(false);
  } else if (!node.keptMatches.view().empty()) {
    Listing kept(generations);
    kept.LoadDigest(node.keptMatches.view(), nullptr);
    memory = kept.Remember(false);
  }
  for (const std::shared_ptr<HostDir>& child : node.Children()) {
    const DirNode& sub = DirNode::Of(*child);
    memory.emplace(std::string(sub.hostName.view()), RememberedName{sub.dosName, sub.tail});
  }
  return memory;
}

}  // namespace

DirCache::DirCache(Limits limits, const MomentClock* clock)
    : listingBytes_(limits.listingBytes),
      tree_({limits.openDirectories, limits.keptDirectories, limits.readAheadDescriptors}, clock,
            this) {
  if (limits.readers > 0) {
    hostfs::ReadAhead::Limits ahead;
    // What is read ahead and not taken yet has a budget of its own, four times the listings':
    // a window of fewer directories keeps the readers too close to the walk.
    ahead.mostBytes = std::max(listingBytes_ * 4, kLeastReadAheadBytes);
    ahead.mostDescriptors = limits.readAheadDescriptors;
    readAhead_ = std::make_unique<hostfs::ReadAhead>(limits.readers, ahead, clock);
  }
}

DirCache::~DirCache() {
  tree_.LetGoAll();
}

DirCache::Limits DirCache::Limits::ForHost(std::size_t readers) {
  const hostfs::DirTree::Limits host = hostfs::DirTree::Limits::ForHost();
  Limits limits;
  limits.openDirectories = host.openDirectories;
  limits.keptDirectories = host.keptDirectories;
  limits.readAheadDescriptors = host.readAheadDescriptors;
  limits.readers = readers;
  return limits;
}

DirNode* DirCache::AddRoot(const DriveRoot& drive, UniqueFd fd, const HostStat& st) {
  const Operation operation(*this);
  auto root = std::make_shared<DirNode>();
  DirNode* node = root.get();
  node->drive = &drive;
  node->stamp = DirStamp::Of(st);
  tree_.AddRoot(std::move(root), std::move(fd), st);
  return node;
}

void DirCache::Opened(HostDir& dir, const HostStat& st) {
  DirNode& node = DirNode::Of(dir);
  if (!node.Read()) {
    // What is read next is at least as new as this look.
    node.stamp = DirStamp::Of(st);
    node.stampFresh = true;
  }
}

void DirCache::Emptied(HostDir& dir) {
  DirNode& node = DirNode::Of(dir);
  DropAhead(node);
  DropListing(node);
  node.keptMatches = {};
  node.keptTails.reset();
  node.stampFresh = false;
}

int DirCache::EnsureOpen(DirNode& node) {
  return DirErrorOf(tree_.EnsureOpen(node));
}

int DirCache::Open(DirNode& node, HostStat* seen) {
  return DirErrorOf(tree_.Open(node, seen));
}

void DirCache::SetSearchedNames(const std::vector<FcbPattern>& patterns) {
  const Operation operation(*this);
  auto names = std::make_shared<SearchedNames>();
  names->id = ++searchedIds_;
  names->patterns = patterns;
  searched_ = std::move(names);
}

uint8_t DirCache::AttributesOf(DirNode& node, const Entry& entry, const HostStat& st) {
  const std::string_view name = node.listing->HostName(entry);
  uint8_t attributes = 0;
  if (S_ISDIR(st.mode)) {
    attributes |= attr::kDirectory;
    // Another file system's root is that drive's business: shown as a system directory, which
    // a walk of the tree (asking for directories alone) passes by, and never entered.
    if (tree_.IsMountPoint(node, name, st)) attributes |= attr::kSystem;
  } else if (S_ISREG(st.mode)) {
    attributes |= attr::kArchive;
  } else if (!S_ISLNK(st.mode)) {
    attributes |= attr::kSystem;
  }
  if (!S_ISLNK(st.mode) && (st.mode & S_IWUSR) == 0) attributes |= attr::kReadOnly;
  if (name.front() == '.') attributes |= attr::kHidden;
  return attributes;
}

// --- the tree ----------------------------------------------------------------------------------

int DirCache::Enter(DirNode& parent, uint32_t entry, DirNode*& child) {
  const Operation operation(*this);
  HostStat st;
  bool looked = false;
  return EnterLooking(parent, entry, child, st, looked);
}

int DirCache::EnterAndShow(DirNode& parent, uint32_t entry, DirNode*& child) {
  const Operation operation(*this);
  HostStat st;
  bool looked = false;
  child = nullptr;
  if (EnterLooking(parent, entry, child, st, looked, true) != kOk || !looked) {
    child = nullptr;
    return UpdateShown(parent, entry);
  }
  if (parent.listing == nullptr) return kFileNotFound;
  Entry& e = parent.listing->at(entry);
  e.kind = Kind::kDirectory;
  SetShown(e, parent, st);
  return kOk;
}

int DirCache::EnterLooking(DirNode& parent, uint32_t entry, DirNode*& child, HostStat& st,
                           bool& looked, bool walking) {
  Entry& e = parent.listing->at(entry);
  if (e.kind != Kind::kDirectory && e.kind != Kind::kUnknown) return kPathNotFound;
  const std::string_view name = parent.listing->HostName(e);
  DirNode* node = parent.Child(name);
  if (node == nullptr) {
    auto made = std::make_shared<DirNode>();
    made->drive = parent.drive;
    made->parent = &parent;
    made->hostName = PackedName(name);
    made->dosName = e.name;
    made->tail = e.Has(Entry::kTail);
    node = made.get();
    parent.AddChild(std::move(made));
  }
  e.flags |= Entry::kGiven;
  // A walk takes what was read ahead for the directory; the tree checks it as its own opening.
  hostfs::ReadAhead::Taken taken;
  const bool ahead = walking && parent.ahead != nullptr;
  if (ahead && parent.ahead->place != nullptr) taken = readAhead_->Take(*parent.ahead->place, name);
  const Identity readId = taken.opened.st.id;
  hostfs::OpenedAhead* opened = taken.read() ? &taken.opened : nullptr;
  if (const int error = DirErrorOf(tree_.Enter(parent, *node, st, looked, opened))) return error;
  if (ahead) KeepAhead(*node, taken, readId);
  child = node;
  return kOk;
}

int DirCache::Walk(DirNode& root, const std::vector<std::string>& components, DirNode*& node) {
  const Operation operation(*this);
  // Start below the directories this walk shares with the last one, as long as the last walk
  // checked them a moment ago (a walk of the tree goes from a directory to its neighbour).
  DirNode* at = &root;
  std::size_t done = 0;
  const std::shared_ptr<DirNode> last = last_.root == &root ? last_.node.lock() : nullptr;
  if (last != nullptr && !last->detached) {
    std::size_t shared = 0;
    while (shared < components.size() && shared < last_.components.size() &&
           components[shared] == last_.components[shared]) {
      ++shared;
    }
    DirNode* ancestor = last.get();
    for (std::size_t depth = last_.components.size(); depth > shared; --depth) {
      ancestor = ancestor->Up();
    }
    // Each directory on the way must have been checked a moment ago, not just the last one.
    std::vector<DirNode*>& chain = chainScratch_;
    chain.clear();
    for (DirNode* n = ancestor; n != nullptr && !n->isRoot; n = n->Up()) chain.push_back(n);
    const uint32_t now = NowMs();
    while (done < chain.size() && now - chain[chain.size() - 1 - done]->checkedMs < kTrustMs &&
           chain[chain.size() - 1 - done]->fd.valid()) {
      at = chain[chain.size() - 1 - done];
      ++done;
    }
  }
  for (std::size_t k = done; k < components.size(); ++k) {
    if (!IsShortName(components[k])) return kPathNotFound;
    int error = kOk;
    const uint32_t entry = Lookup(*at, NameKey::From(components[k]), error);
    if (error != kOk) return error;
    if (entry == Listing::kNone) return kPathNotFound;
    DirNode* next = nullptr;
    if (const int e = Enter(*at, entry, next)) return e;
    at = next;
  }
  if (at != &root) {
    if (done < components.size() || last_.node.lock().get() != at) {
      last_ = {&root, components, Share(*at)};
    }
  }
  node = at;
  return kOk;
}

int DirCache::Reaches(DirNode& node, const std::vector<Identity>& path) {
  const Operation operation(*this);
  return DirErrorOf(tree_.Reaches(node, path));
}

// --- listings ----------------------------------------------------------------------------------

int DirCache::Load(DirNode& node) {
  if (const int error = EnsureOpen(node)) return error;
  if (AdoptAhead(node)) return kOk;
  DirStamp stamp = node.stamp;
  if (!node.stampFresh || node.Read()) {
    HostStat st;
    if (const int e = StatFd(node.fd.get(), st)) return DosErrorOf(e, kPathNotFound);
    stamp = DirStamp::Of(st);
  }
  node.stampFresh = false;
  const NameMemory keep = MemoryOf(node, generations_);
  // The memory of a listing that left is used again.
  std::unique_ptr<Listing> listing =
      spare_ != nullptr ? std::move(spare_) : std::make_unique<Listing>(generations_);
  const bool readBefore = node.fdRead;
  node.fdRead = true;
  ++reads_;
  const TailMemories* tails = node.keptTails.get();
  if (const int e = listing->Load(node.fd.get(), readBefore, node.drive->wholeReads, reader_,
                                  keep.empty() ? nullptr : &keep, tails, searched_)) {
    return e == EACCES ? kAccessDenied : DosErrorOf(e, kPathNotFound);
  }
  DropListing(node);
  node.keptMatches = {};
  node.keptTails.reset();
  node.stamp = stamp;
  node.racy = stamp.ChangedJustBefore(RealNowNs());
  node.stampCheckedMs = NowMs();
  node.ownChanges = false;
  node.digest = false;
  node.listing = std::move(listing);
  CountListing(node);
  return kOk;
}

void DirCache::CountListing(DirNode& node) {
  node.countedBytes = static_cast<uint32_t>(node.listing->Bytes());
  listedBytes_ += node.countedBytes;
  listed_.Touch(node);
  EvictListings(node);
}

int DirCache::EnsureListing(DirNode& node) {
  const Operation operation(*this);
  if (node.listing != nullptr && !node.listing->partial()) {
    listed_.Touch(node);
    return kOk;
  }
  return Load(node);
}

int DirCache::EnsureSearchable(DirNode& node, const FcbPattern& pattern, bool& searchedOnly) {
  const Operation operation(*this);
  const bool covered = searched_ != nullptr && searched_->Covers(pattern);
  const auto current = [this](const Listing& listing) {
    return listing.searched() != nullptr && listing.searched()->id == searched_->id;
  };
  searchedOnly = false;
  if (node.listing != nullptr && !node.listing->partial()) {
    listed_.Touch(node);
    searchedOnly = covered && current(*node.listing);
    return kOk;
  }
  if (covered && node.listing != nullptr && current(*node.listing)) {
    listed_.Touch(node);
    searchedOnly = true;
    return kOk;
  }
  if (covered && node.listing == nullptr && node.digest && node.digestFor == searched_->id) {
    searchedOnly = true;
    // What was kept of the matches becomes a listing of them again while it is searched.
    if (!node.keptMatches.view().empty()) {
      node.listing = std::make_unique<Listing>(generations_);
      node.listing->LoadDigest(node.keptMatches.view(), searched_);
      node.keptMatches = {};
      node.digest = false;
      CountListing(node);
    }
    return kOk;
  }
  if (const int error = Load(node)) return error;
  searchedOnly = covered;
  return kOk;
}

void DirCache::Changed(DirNode& node) {
  const Operation operation(*this);
  if (node.listing == nullptr) return;
  // The listing knows the change; the directory's stamp after it is taken at the next look, so
  // that a run deleting file after file does not look at the directory after each one. A
  // directory changed after this moment is read again then.
  node.racy = false;
  node.ownChanges = true;
  node.listing->ownChangeNs = RealNowNs();
}

int DirCache::LookAtSelf(DirNode& node, HostStat& st) {
  if (node.fd.valid()) return DosErrorOf(StatFd(node.fd.get(), st), kPathNotFound);
  if (node.detached) return kPathNotFound;
  // A directory without subdirectories of its own is looked at by its name in its parent,
  // which the way to it holds open: no descriptor of its own is needed for that, unless it
  // holds entries a search for the searched names finds (they are looked at through it).
  DirNode* parent = node.Up();
  const bool matches = (node.listing != nullptr && !node.listing->Order(true).empty()) ||
                       (node.listing == nullptr && !node.keptMatches.view().empty());
  if (!node.isRoot && parent != nullptr && !node.HasChildren() && node.idKnown && !matches &&
      EnsureOpen(*parent) == kOk && StatAt(parent->fd.get(), node.hostName.c_str(), st) == 0 &&
      S_ISDIR(st.mode) && st.mountRootKnown && !st.mountRoot && st.id.SameAs(node.id)) {
    node.checkedMs = NowMs();
    return kOk;
  }
  if (node.isRoot) return kNotReady;
  return Open(node, &st);
}

int DirCache::Refresh(DirNode& node, bool always) {
  const Operation operation(*this);
  if (!node.Read()) return EnsureListing(node);
  const uint32_t now = NowMs();
  if (!always && !node.racy && now - node.stampCheckedMs < kTrustMs) return kOk;
  HostStat st;
  if (const int error = LookAtSelf(node, st)) return error;
  // Opening again may have found another directory under the name, with nothing read yet.
  if (!node.Read()) return EnsureListing(node);
  node.stampCheckedMs = now;
  const DirStamp seen = DirStamp::Of(st);
  if (node.ownChanges) {
    node.ownChanges = false;
    // Changed no later than the program's own change: what the listing made of it.
    if (node.listing != nullptr && seen.ChangedNs() <= node.listing->ownChangeNs) {
      node.stamp = seen;
    }
  }
  if (!node.racy && seen == node.stamp) return kOk;
  return Load(node);
}

uint32_t DirCache::Lookup(DirNode& node, NameKey name, int& error) {
  const Operation operation(*this);
  error = kOk;
  if (!node.Read()) error = EnsureListing(node);
  if (error != kOk) return Listing::kNone;
  uint32_t entry = node.listing != nullptr ? node.listing->Find(name) : Listing::kNone;
  if (entry == Listing::kNone) {
    // What was kept of a listing holds only some names; a whole one may be old.
    error = node.listing == nullptr || node.listing->partial() ? EnsureListing(node)
                                                               : Refresh(node, false);
    if (error != kOk) return Listing::kNone;
    entry = node.listing->Find(name);
  }
  if (entry != Listing::kNone) node.listing->at(entry).flags |= Entry::kGiven;
  return entry;
}

int DirCache::LookAtEntry(DirNode& node, uint32_t entry, HostStat& st, UniqueFd* held) {
  const Operation operation(*this);
  if (const int error = EnsureOpen(node)) return error;
  if (node.listing == nullptr) return kFileNotFound;  // another directory stands there now
  Entry& e = node.listing->at(entry);
  const int err = hostfs::LookAt(node.fd.get(), node.listing->HostCName(e), st, held);
  if (err != 0) {
    if (err == ENOENT) node.listing->Remove(entry);
    return DosErrorOf(err, kFileNotFound);
  }
  e.kind = hostfs::KindOf(st);
  return kOk;
}

void DirCache::SetShown(Entry& e, DirNode& node, const HostStat& st) {
  e.attr = AttributesOf(node, e, st);
  e.size = S_ISDIR(st.mode) ? 0 : st.size;
  const PackedStamp stamp = StampOfHostTime(st.mtimeSec);
  e.date = stamp.date;
  e.time = stamp.time;
  e.shownId = st.id;
  e.flags |= Entry::kFresh | Entry::kShown;
}

int DirCache::UpdateShown(DirNode& node, uint32_t entry) {
  const Operation operation(*this);
  // Another directory found under the name meanwhile took the listing, and the entry, with it.
  if (node.listing == nullptr) return kFileNotFound;
  if (node.listing->at(entry).Has(Entry::kFresh)) return kOk;
  HostStat st;
  if (const int error = LookAtEntry(node, entry, st)) return error;
  SetShown(node.listing->at(entry), node, st);
  return kOk;
}

void DirCache::Gone(DirNode& node, uint32_t entry) {
  if (node.listing != nullptr) node.listing->Remove(entry);
}

void DirCache::DropListing(DirNode& node) {
  if (node.listing != nullptr) listed_.Remove(node);
  listedBytes_ -= node.countedBytes;
  node.countedBytes = 0;
  node.listing.reset();
  node.digest = false;
}

void DirCache::KeepDigest(DirNode& node) {
  listed_.Remove(node);
  listedBytes_ -= node.countedBytes;
  node.countedBytes = 0;
  // Kept: what a search for the searched names finds, and the tails of aliases that a reading
  // anew would not give again.
  const std::string matches = node.listing->Digest();
  TailMemories tails = node.listing->Tails(
      [&node](std::string_view hostName) { return node.Child(hostName) != nullptr; });
  if (node.keptTails != nullptr && !node.keptTails->empty()) {
    // A partial listing leaves: the tails kept when the whole one left stay too.
    TailMemories merged;
    merged.reserve(node.keptTails->size() + tails.size());
    const auto before = [](const TailMemory& a, const TailMemory& b) {
      return a.hostHash < b.hostHash;
    };
    std::set_union(tails.begin(), tails.end(), node.keptTails->begin(), node.keptTails->end(),
                   std::back_inserter(merged), before);
    tails = std::move(merged);
  }
  const SearchedNames* names = node.listing->searched();
  node.digestFor = names != nullptr ? names->id : 0;
  if (node.listing->Bytes() <= kMostSpareBytes) {
    // The readers ahead use its memory again, or the next reading here.
    if (readAhead_ != nullptr && spare_ != nullptr) {
      RecycleAhead(std::move(node.listing));
    } else {
      spare_ = std::move(node.listing);
    }
  }
  node.listing.reset();
  node.digest = true;
  // When the program's own change was is gone with the listing: a changed stamp reads it again.
  node.ownChanges = false;
  node.keptMatches = matches.empty() ? PackedName() : PackedName(matches);
  if (tails.empty()) {
    node.keptTails.reset();
  } else {
    tails.shrink_to_fit();
    node.keptTails = std::make_unique<TailMemories>(std::move(tails));
  }
}

void DirCache::EvictListings(const DirNode& keep) {
  while (listedBytes_ > listingBytes_ && listed_.Oldest() != &keep) {
    KeepDigest(*listed_.Oldest());
  }
}

}  // namespace vk::dos
