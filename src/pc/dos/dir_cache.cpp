#include "pc/dos/dir_cache.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>

#include <algorithm>
#include <cerrno>

#include "pc/dos/dos.h"
#include "pc/dos/short_name.h"
#include "pc/dos/stamp.h"

namespace vk::dos {

namespace {

// A directory entered this recently is taken to be still the same one without asking the host;
// beyond that its name is checked again before the cached descriptor is used.
constexpr uint64_t kTrustMs = 100;

// File times advance in coarse ticks; a directory changed less than this before it was read may
// change again without its time moving.
constexpr int64_t kRacyNs = 50'000'000;

bool ChangedJustBefore(const HostStat& st) {
  struct timespec now {};
  clock_gettime(CLOCK_REALTIME, &now);
  const int64_t nowNs = static_cast<int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
  const int64_t changedNs = std::max(st.mtimeSec * 1'000'000'000 + st.mtimeNsec,
                                     st.ctimeSec * 1'000'000'000 + st.ctimeNsec);
  return nowNs - changedNs < kRacyNs;
}

uint64_t NowMs() {
  struct timespec ts {};
  clock_gettime(CLOCK_MONOTONIC_COARSE, &ts);
  return static_cast<uint64_t>(ts.tv_sec) * 1000 + static_cast<uint64_t>(ts.tv_nsec) / 1000000;
}

Kind KindOf(const HostStat& st) {
  if (S_ISDIR(st.mode)) return Kind::kDirectory;
  if (S_ISREG(st.mode)) return Kind::kRegular;
  if (S_ISLNK(st.mode)) return Kind::kSymlink;
  return Kind::kOther;
}

}  // namespace

DirCache::DirCache(Limits limits) : limits_(limits) {}

DirCache::~DirCache() {
  for (const std::shared_ptr<DirNode>& root : roots_) Detach(*root);
}

DirNode* DirCache::AddRoot(const DriveRoot& drive, UniqueFd fd, const HostStat& st) {
  auto root = std::make_shared<DirNode>();
  root->drive = &drive;
  root->isRoot = true;
  root->fd = std::move(fd);
  root->id = st.id;
  root->idKnown = true;
  roots_.push_back(root);
  return root.get();
}

std::shared_ptr<DirNode> DirCache::Share(DirNode& node) {
  if (node.isRoot) {
    for (const std::shared_ptr<DirNode>& root : roots_) {
      if (root.get() == &node) return root;
    }
    return nullptr;
  }
  if (node.parent == nullptr) return nullptr;
  const auto it = node.parent->children.find(node.hostName);
  return it == node.parent->children.end() ? nullptr : it->second;
}

std::string DirCache::HostPathOf(const DirNode& node) const {
  std::vector<const std::string*> names;
  for (const DirNode* n = &node; n != nullptr && !n->isRoot; n = n->parent) {
    names.push_back(&n->hostName);
  }
  std::string path = node.drive->hostRoot;
  for (auto it = names.rbegin(); it != names.rend(); ++it) {
    if (path.empty() || path.back() != '/') path.push_back('/');
    path += **it;
  }
  return path;
}

bool DirCache::IsMountPoint(const DirNode& parent, std::string_view name, const HostStat& st) {
  if (st.mountRootKnown) return st.mountRoot;
  if (st.id.dev != parent.drive->dev) return true;
  std::string path = HostPathOf(parent);
  if (path.back() != '/') path.push_back('/');
  path += name;
  return mounts_.IsMountPoint(path);
}

uint8_t DirCache::AttributesOf(DirNode& node, const Entry& entry, const HostStat& st) {
  const std::string_view name = node.listing->HostName(entry);
  uint8_t attributes = 0;
  if (S_ISDIR(st.mode)) {
    attributes |= attr::kDirectory;
    // Another file system's root is that drive's business: shown as a system directory, which
    // a walk of the tree (asking for directories alone) passes by, and never entered.
    if (IsMountPoint(node, name, st)) attributes |= attr::kSystem;
  } else if (S_ISREG(st.mode)) {
    attributes |= attr::kArchive;
  } else if (!S_ISLNK(st.mode)) {
    attributes |= attr::kSystem;
  }
  if (!S_ISLNK(st.mode) && (st.mode & S_IWUSR) == 0) attributes |= attr::kReadOnly;
  if (name.front() == '.') attributes |= attr::kHidden;
  return attributes;
}

int DirCache::EnsureOpen(DirNode& node) {
  if (node.detached) return kPathNotFound;
  if (node.fd.valid()) {
    if (!node.isRoot) openDirs_.Touch(node);
    return kOk;
  }
  return node.isRoot ? kNotReady : Open(node);
}

int DirCache::Open(DirNode& node) {
  DirNode* parent = node.parent;
  if (parent == nullptr) return kPathNotFound;
  if (const int error = EnsureOpen(*parent)) return error;
  UniqueFd fd(::openat(parent->fd.get(), node.hostName.c_str(),
                       O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY));
  if (!fd.valid()) {
    const int e = errno;
    if (e == EACCES || e == EPERM) return kAccessDenied;
    if (e == EMFILE || e == ENFILE) return kTooManyOpenFiles;
    return kPathNotFound;  // gone, not a directory, or a symlink in its place
  }
  HostStat st;
  if (const int e = StatFd(fd.get(), st)) return DosErrorOf(e, kPathNotFound);
  if (IsMountPoint(*parent, node.hostName, st)) return kPathNotFound;
  if (node.idKnown && !st.id.SameAs(node.id)) ResetContents(node);
  node.id = st.id;
  node.idKnown = true;
  node.mtimeSec = st.mtimeSec;
  node.fd = std::move(fd);
  node.checkedMs = NowMs();
  openDirs_.Touch(node);
  EvictDescriptors();
  return kOk;
}

int DirCache::Enter(DirNode& parent, uint32_t entry, DirNode*& child) {
  const Entry& e = parent.listing->at(entry);
  if (e.kind != Kind::kDirectory && e.kind != Kind::kUnknown) return kPathNotFound;
  const std::string_view name = parent.listing->HostName(e);
  auto it = parent.children.find(name);
  if (it == parent.children.end()) {
    auto node = std::make_shared<DirNode>();
    node->drive = parent.drive;
    node->parent = &parent;
    node->hostName = std::string(name);
    it = parent.children.emplace(node->hostName, std::move(node)).first;
  }
  DirNode& node = *it->second;
  if (node.fd.valid()) {
    const uint64_t now = NowMs();
    if (now - node.checkedMs < kTrustMs) {
      openDirs_.Touch(node);
      child = &node;
      return kOk;
    }
    HostStat st;
    if (StatAt(parent.fd.get(), node.hostName.c_str(), st) == 0 && S_ISDIR(st.mode) &&
        st.id.SameAs(node.id)) {
      node.checkedMs = now;
      openDirs_.Touch(node);
      child = &node;
      return kOk;
    }
    CloseFd(node);  // the name holds another directory now, or none
  }
  if (const int error = Open(node)) return error;
  child = &node;
  return kOk;
}

int DirCache::Walk(DirNode& root, const std::vector<std::string>& components, DirNode*& node) {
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
      ancestor = ancestor->parent;
    }
    // Each directory on the way must have been checked a moment ago, not just the last one.
    std::vector<DirNode*>& chain = chainScratch_;
    chain.clear();
    for (DirNode* n = ancestor; n != nullptr && !n->isRoot; n = n->parent) chain.push_back(n);
    const uint64_t now = NowMs();
    while (done < chain.size() && now - chain[chain.size() - 1 - done]->checkedMs < kTrustMs) {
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
    if (!at->isRoot) openDirs_.Touch(*at);
    if (done < components.size() || last_.node.lock().get() != at) {
      last_ = {&root, components, Share(*at)};
    }
  }
  node = at;
  return kOk;
}

int DirCache::Reaches(DirNode& node, const std::vector<Identity>& path) {
  std::vector<DirNode*>& chain = chainScratch_;
  chain.clear();
  for (DirNode* n = &node; n != nullptr; n = n->parent) chain.push_back(n);
  std::reverse(chain.begin(), chain.end());
  if (node.detached || !chain.front()->isRoot || path.size() != chain.size()) {
    return kAccessDenied;
  }
  for (std::size_t k = 1; k < chain.size(); ++k) {
    DirNode& parent = *chain[k - 1];
    const DirNode& child = *chain[k];
    // Opening a parent again finds out whether its name still holds it.
    if (const int error = EnsureOpen(parent)) return error;
    if (!parent.id.SameAs(path[k - 1])) return kAccessDenied;
    HostStat st;
    if (const int err = StatAt(parent.fd.get(), child.hostName.c_str(), st)) {
      return err == ENOENT ? kPathNotFound : DosErrorOf(err, kPathNotFound);
    }
    if (!S_ISDIR(st.mode) || !st.id.SameAs(path[k]) || (st.mountRootKnown && st.mountRoot)) {
      return kAccessDenied;
    }
  }
  if (const int error = EnsureOpen(node)) return error;
  return node.id.SameAs(path.back()) ? kOk : kAccessDenied;
}

bool DirCache::Removed(const DirNode& node) const {
  HostStat st;
  return node.fd.valid() && StatFd(node.fd.get(), st) == 0 && st.links == 0;
}

int DirCache::Load(DirNode& node, const NameMemory* keep) {
  if (const int error = EnsureOpen(node)) return error;
  HostStat st;
  if (const int e = StatFd(node.fd.get(), st)) return DosErrorOf(e, kPathNotFound);
  auto listing = std::make_unique<Listing>(generations_);
  if (const int e = listing->Load(node.fd.get(), reader_, keep)) {
    return e == EACCES ? kAccessDenied : DosErrorOf(e, kPathNotFound);
  }
  listing->stamp = DirStamp::Of(st);
  listing->racy = ChangedJustBefore(st);
  node.mtimeSec = st.mtimeSec;
  node.stampCheckedMs = NowMs();
  node.ownChanges = false;
  DropListing(node);
  node.listing = std::move(listing);
  node.memory.clear();
  node.countedEntries = node.listing->EntryCount();
  listedEntries_ += node.countedEntries;
  listed_.Touch(node);
  EvictListings(node);
  return kOk;
}

int DirCache::EnsureListing(DirNode& node) {
  if (node.listing != nullptr) {
    listed_.Touch(node);
    return kOk;
  }
  return Load(node, node.memory.empty() ? nullptr : &node.memory);
}

void DirCache::Changed(DirNode& node) {
  if (node.listing == nullptr) return;
  node.listing->racy = false;
  HostStat st;
  if (node.fd.get() >= 0 && StatFd(node.fd.get(), st) == 0) {
    node.listing->stamp = DirStamp::Of(st);
    node.mtimeSec = st.mtimeSec;
    node.ownChanges = false;
  } else {
    node.ownChanges = true;  // the next look at the directory takes its stamp
  }
}

int DirCache::Refresh(DirNode& node, bool always) {
  if (node.listing == nullptr) return EnsureListing(node);
  const uint64_t now = NowMs();
  const bool racy = node.listing->racy;
  if (!always && !racy && now - node.stampCheckedMs < kTrustMs) return kOk;
  if (const int error = EnsureOpen(node)) return error;
  // Opening again may have found another directory under the name, with no listing yet.
  if (node.listing == nullptr) return EnsureListing(node);
  HostStat st;
  if (const int e = StatFd(node.fd.get(), st)) return DosErrorOf(e, kPathNotFound);
  node.mtimeSec = st.mtimeSec;
  node.stampCheckedMs = now;
  if (node.ownChanges) {
    node.listing->stamp = DirStamp::Of(st);
    node.ownChanges = false;
  }
  if (!racy && DirStamp::Of(st) == node.listing->stamp) return kOk;
  const NameMemory keep = node.listing->Remember(false);
  return Load(node, &keep);
}

uint32_t DirCache::Lookup(DirNode& node, NameKey name, int& error) {
  error = EnsureListing(node);
  if (error != kOk) return Listing::kNone;
  uint32_t entry = node.listing->Find(name);
  if (entry != Listing::kNone) return entry;
  error = Refresh(node, false);
  return error != kOk ? Listing::kNone : node.listing->Find(name);
}

int DirCache::Look(DirNode& node, uint32_t entry, HostStat& st) {
  if (const int error = EnsureOpen(node)) return error;
  if (node.listing == nullptr) return kFileNotFound;  // another directory stands there now
  Entry& e = node.listing->at(entry);
  if (const int err = StatAt(node.fd.get(), node.listing->HostCName(e), st)) {
    if (err == ENOENT) node.listing->Remove(entry);
    return DosErrorOf(err, kFileNotFound);
  }
  e.kind = KindOf(st);
  return kOk;
}

int DirCache::Show(DirNode& node, uint32_t entry) {
  if (node.listing->at(entry).Has(Entry::kFresh)) return kOk;
  HostStat st;
  if (const int error = Look(node, entry, st)) return error;
  Entry& e = node.listing->at(entry);
  e.attr = AttributesOf(node, e, st);
  e.size = S_ISDIR(st.mode) ? 0 : st.size;
  const PackedStamp stamp = StampOfHostTime(st.mtimeSec);
  e.date = stamp.date;
  e.time = stamp.time;
  e.shownId = st.id;
  e.flags |= Entry::kFresh | Entry::kShown;
  return kOk;
}

void DirCache::Forget(DirNode& parent, std::string_view hostName) {
  const auto it = parent.children.find(hostName);
  if (it == parent.children.end()) return;
  Detach(*it->second);
  parent.children.erase(it);
}

void DirCache::CloseFd(DirNode& node) {
  if (node.isRoot) return;
  openDirs_.Remove(node);
  node.fd.Reset();
}

void DirCache::DropListing(DirNode& node) {
  listed_.Remove(node);
  listedEntries_ -= node.countedEntries;
  node.countedEntries = 0;
  node.listing.reset();
}

void DirCache::ResetContents(DirNode& node) {
  DropListing(node);
  node.memory.clear();
  for (auto& [name, child] : node.children) Detach(*child);
  node.children.clear();
}

void DirCache::Detach(DirNode& node) {
  ResetContents(node);
  openDirs_.Remove(node);
  node.fd.Reset();
  node.parent = nullptr;
  node.detached = true;
}

void DirCache::EvictDescriptors() {
  while (openDirs_.size() > limits_.openDirectories) CloseFd(*openDirs_.Oldest());
}

void DirCache::EvictListings(const DirNode& keep) {
  while (listedEntries_ > limits_.listedEntries && listed_.Oldest() != &keep) {
    DirNode& oldest = *listed_.Oldest();
    oldest.memory = oldest.listing->Remember(true);
    DropListing(oldest);
  }
}

}  // namespace vk::dos
