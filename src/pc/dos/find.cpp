// Find-first and find-next: "." and ".." first below a root, then the entries of the listing
// in DOS name order. A search remembers the last name it handed out, so deleting or creating
// entries meanwhile makes it neither skip nor repeat one.
#include <algorithm>
#include <ctime>

#include "pc/dos/dos_impl.h"
#include "pc/dos/fcb_pattern.h"
#include "pc/dos/search_filter.h"
#include "pc/dos/search_state.h"
#include "pc/dos/stamp.h"

namespace vk::dos {

namespace {

// A directory search passes over what the listing already knows to be no directory, and
// refuses what looking at it shows to be none.
bool Skipped(const SearchState& state, const Entry& e) {
  return state.directoriesOnly && e.kind != Kind::kDirectory && e.kind != Kind::kUnknown;
}
bool Refused(const SearchState& state, const Entry& e) {
  return !MaskAllows(e.attr, state.mask) ||
         (state.directoriesOnly && (e.attr & attr::kDirectory) == 0);
}

// An alias stands for its host name: with wildcards, the host name must match too.
bool HostNameRefused(SearchState& state, const Listing& listing, const Entry& e) {
  return state.matchingHost && e.Has(Entry::kTail) &&
         !state.pattern.MatchesHostName(listing.HostName(e), state.scratch);
}

void FillRecord(FindRecord& record, NameKey name, uint8_t attributes, PackedStamp stamp,
                uint64_t size, Identity id = {}) {
  record.name = name.Text();
  record.attr = attributes;
  record.date = stamp.date;
  record.time = stamp.time;
  record.size = size;
  record.id = id;
}

// An entry of the listing found: what it is, and who the directories on its path are, the
// first time the search finds one.
void FillFound(FindRecord& record, SearchState& state, const DirNode& dir, Entry& e) {
  if (state.path.empty()) {
    for (const DirNode* n = &dir; n != nullptr; n = n->Up()) state.path.push_back(n->id);
    std::reverse(state.path.begin(), state.path.end());
  }
  e.flags |= Entry::kGiven;
  FillRecord(record, e.name, e.attr, {e.date, e.time}, e.size, e.shownId);
}

// Looks at an entry before it is handed out: a search of subdirectories enters it, so that the
// walk goes on with the descriptor opened for it.
int ShowEntry(DirCache& cache, SearchState& state, DirNode& node, uint32_t i) {
  if (!state.directoriesOnly) return cache.UpdateShown(node, i);
  DirNode* child = nullptr;
  const int error = cache.EnterAndShow(node, i, child);
  state.found = child != nullptr ? cache.Share(*child) : nullptr;
  return error;
}

int Ended(DirCache& cache, SearchState& state, DirNode& node) {
  if (state.directoriesOnly && !state.exact && !state.ended) {
    state.ended = true;
    cache.WalkEnded(node);
  }
  return kNoMoreFiles;
}

int NextEntry(DirCache& cache, SearchState& state, FindRecord& record) {
  if (state.dotNext < state.dotCount) {
    const DotEntry& dot = state.dots[state.dotNext++];
    FillRecord(record, dot.name, attr::kDirectory, dot.stamp, 0);
    return kOk;
  }
  const std::shared_ptr<DirNode> node = state.dir.lock();
  if (node == nullptr || node->detached) return kNoMoreFiles;
  if (state.exact) {
    if (state.started) return kNoMoreFiles;
    state.started = true;
    int error = kOk;
    const uint32_t i = cache.Lookup(*node, state.pattern.ExactName(), error);
    if (error != kOk || i == Listing::kNone || !node->id.SameAs(state.dirId)) return kNoMoreFiles;
    Listing& listing = *node->listing;
    Entry& e = listing.at(i);
    if (Skipped(state, e) || !MaskAllows(KnownAttributes(e, listing.HostName(e)), state.mask) ||
        ShowEntry(cache, state, *node, i) != kOk || Refused(state, e)) {
      return kNoMoreFiles;
    }
    FillFound(record, state, *node, e);
    return kOk;
  }
  bool searchedOnly = false;
  if (cache.EnsureSearchable(*node, state.pattern, searchedOnly) != kOk) return kNoMoreFiles;
  // Another directory under the name is not the one this search was asked for.
  if (!node->id.SameAs(state.dirId)) return kNoMoreFiles;
  // Nothing was kept of an unchanged directory: nothing in it matches.
  if (node->listing == nullptr) return Ended(cache, state, *node);
  Listing& listing = *node->listing;
  while (true) {
    const std::vector<uint32_t>& order = listing.Order(searchedOnly);
    if (listing.generation() != state.generation || searchedOnly != state.searchedOnly) {
      state.pos = state.started ? listing.PositionAfter(order, state.last) : 0;
      state.generation = listing.generation();
      state.searchedOnly = searchedOnly;
    }
    if (state.pos >= order.size()) return Ended(cache, state, *node);
    const uint32_t i = order[state.pos++];
    Entry& e = listing.at(i);
    if (e.Has(Entry::kRemoved) || Skipped(state, e) || !state.pattern.Matches(e.name)) continue;
    if (HostNameRefused(state, listing, e)) continue;
    if (!MaskAllows(KnownAttributes(e, listing.HostName(e)), state.mask)) continue;
    // Looking may find the entry gone; the search then goes on after its name.
    state.last = e.name;
    state.started = true;
    if (ShowEntry(cache, state, *node, i) != kOk || Refused(state, e)) continue;
    FillFound(record, state, *node, e);
    return kOk;
  }
}

// "." is the directory itself, ".." its parent, with the times they had when last looked at.
void AddDots(const DirNode& dir, SearchState& state) {
  if (dir.isRoot || (state.mask & attr::kDirectory) == 0 || dir.parent == nullptr) return;
  const DirNode* sources[2] = {&dir, dir.Up()};
  const char* names[2] = {".", ".."};
  for (int k = 0; k < 2; ++k) {
    const NameKey name = NameKey::From(names[k]);
    if (state.pattern.Matches(name)) {
      state.dots[state.dotCount++] = {name, StampOfHostTime(sources[k]->mtimeSec())};
    }
  }
}

}  // namespace

bool Dos::FindFirst(std::string_view pattern, uint8_t attrMask, FindRecord& record) {
  return Find(pattern, attrMask, record, Search::kEntries);
}

bool Dos::FindFirstDirectory(std::string_view pattern, uint8_t attrMask, FindRecord& record) {
  return Find(pattern, attrMask, record, Search::kDirectories);
}

bool Dos::FindFirstMatchingHost(std::string_view pattern, uint8_t attrMask, FindRecord& record) {
  return Find(pattern, attrMask, record, Search::kMatchingHost);
}

bool Dos::Find(std::string_view pattern, uint8_t attrMask, FindRecord& record, Search kind) {
  record.search.reset();
  DosPath path;
  if (const int e = impl_->Parse(pattern, false, path)) return impl_->Fail(e);
  DirNode* dir = nullptr;
  if (const int e = impl_->DirectoryOf(path, dir)) return impl_->Fail(e);
  if (path.last.empty()) return impl_->Fail(kFileNotFound);
  return impl_->Search(*dir, path.last, attrMask, record, kind);
}

bool Dos::Impl::Search(DirNode& dir, std::string_view name, uint8_t attrMask, FindRecord& record,
                       Dos::Search kind) {
  const bool directoriesOnly = kind == Dos::Search::kDirectories;
  record.search.reset();
  const FcbPattern fcb(name);
  const Device device = DeviceOf(name);
  if (device != Device::kNone && !fcb.HasWildcards()) {
    if (directoriesOnly) return Fail(kFileNotFound);
    FillRecord(record, NameKey::From(name.substr(0, name.find('.'))), attr::kDevice,
               StampOfHostTime(::time(nullptr)), 0);
    return Succeed();
  }
  if (fcb.MatchesNothing()) return Fail(kFileNotFound);
  cache.PinWayTo(dir, !directoriesOnly);
  if (const int e = cache.Refresh(dir, true)) return Fail(e);
  auto state = std::make_shared<SearchState>();
  state->dir = cache.Share(dir);
  state->dirId = dir.id;
  state->pattern = fcb;
  state->mask = attrMask;
  state->exact = !fcb.HasWildcards() && name != "." && name != "..";
  // A walk of the tree: what it goes into next is read ahead.
  if (directoriesOnly && !state->exact) cache.WalkBegins(dir, fcb, attrMask);
  state->directoriesOnly = directoriesOnly;
  state->matchingHost = kind == Dos::Search::kMatchingHost;
  AddDots(dir, *state);
  record.search = state;
  if (NextEntry(cache, *state, record) != kOk) return Fail(kFileNotFound);
  return Succeed();
}

bool Dos::FindFirstIn(const DirHandle& dir, std::string_view name, uint8_t attrMask,
                      FindRecord& record, FindKind kind) {
  record.search.reset();
  DirNode* node = static_cast<DirNode*>(dir.node_.get());
  if (node == nullptr || node->detached) return impl_->Fail(kPathNotFound);
  if (name.empty()) return impl_->Fail(kFileNotFound);
  const Search search = kind == FindKind::kDirectories    ? Search::kDirectories
                        : kind == FindKind::kMatchingHost ? Search::kMatchingHost
                                                          : Search::kEntries;
  return impl_->Search(*node, name, attrMask, record, search);
}

DirHandle Dos::RootDirectory(char letter) {
  DirHandle handle;
  DriveState* drive = impl_->DriveOf(letter);
  if (drive == nullptr) {
    impl_->Fail(kInvalidDrive);
  } else if (drive->tree == nullptr) {
    impl_->Fail(kNotReady);
  } else {
    handle.node_ = impl_->cache.Share(*drive->tree);
    impl_->Succeed();
  }
  return handle;
}

DirHandle Dos::FoundDirectory(const FindRecord& found) {
  DirHandle handle;
  const SearchState* state = SearchOf(found.search);
  std::shared_ptr<DirNode> child = state != nullptr ? state->found.lock() : nullptr;
  if (child == nullptr || child->detached || child->dosName != NameKey::From(found.name)) {
    impl_->Fail(kPathNotFound);
    return handle;
  }
  handle.node_ = std::move(child);
  impl_->Succeed();
  return handle;
}

void Dos::SetSearchedNames(const std::vector<std::string>& names) {
  std::vector<FcbPattern> patterns;
  for (const std::string& name : names) patterns.emplace_back(name);
  impl_->cache.SetSearchedNames(patterns);
}

uint64_t Dos::DirectoriesReadAhead() const {
  const hostfs::ReadAhead* ahead = impl_->cache.readAhead();
  return ahead != nullptr ? ahead->counts().taken : 0;
}

bool Dos::FindNext(FindRecord& record) {
  SearchState* state = SearchOf(record.search);
  if (state == nullptr) return impl_->Fail(kNoMoreFiles);
  if (const int e = NextEntry(impl_->cache, *state, record)) return impl_->Fail(e);
  return impl_->Succeed();
}

}  // namespace vk::dos
