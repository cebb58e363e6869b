// Find-first and find-next: "." and ".." first below a root, then the entries of the listing
// in DOS name order. A search remembers the last name it handed out, so deleting or creating
// entries meanwhile makes it neither skip nor repeat one.
#include <algorithm>
#include <ctime>

#include "pc/dos/dos_impl.h"
#include "pc/dos/fcb_pattern.h"
#include "pc/dos/search_state.h"
#include "pc/dos/stamp.h"

namespace vk::dos {

namespace {

// DOS hands out hidden, system and directory entries only when the mask asks for each of
// their kinds; volume labels, asked for alone, do not exist here.
bool MaskAllows(uint8_t attributes, uint8_t mask) {
  if (mask == attr::kVolume) return false;
  return (attributes & (attr::kHidden | attr::kSystem | attr::kDirectory) & ~mask) == 0;
}

// A directory search passes over what the listing already knows to be no directory, and
// refuses what looking at it shows to be none.
bool Skipped(const SearchState& state, const Entry& e) {
  return state.directoriesOnly && e.kind != Kind::kDirectory && e.kind != Kind::kUnknown;
}
bool Refused(const SearchState& state, const Entry& e) {
  return !MaskAllows(e.attr, state.mask) ||
         (state.directoriesOnly && (e.attr & attr::kDirectory) == 0);
}

// What is known of an entry's attributes before it is looked at: never more than it has.
uint8_t KnownAttributes(const Entry& e, std::string_view hostName) {
  uint8_t attributes = hostName.front() == '.' ? attr::kHidden : 0;
  if (e.kind == Kind::kDirectory) attributes |= attr::kDirectory;
  if (e.kind == Kind::kOther) attributes |= attr::kSystem;
  return attributes;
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
void FillFound(FindRecord& record, SearchState& state, const DirNode& dir, const Entry& e) {
  if (state.path.empty()) {
    for (const DirNode* n = &dir; n != nullptr; n = n->parent) state.path.push_back(n->id);
    std::reverse(state.path.begin(), state.path.end());
  }
  FillRecord(record, e.name, e.attr, {e.date, e.time}, e.size, e.shownId);
}

int NextEntry(DirCache& cache, SearchState& state, FindRecord& record) {
  if (state.dotNext < state.dotCount) {
    const DotEntry& dot = state.dots[state.dotNext++];
    FillRecord(record, dot.name, attr::kDirectory, dot.stamp, 0);
    return kOk;
  }
  const std::shared_ptr<DirNode> node = state.dir.lock();
  if (node == nullptr || node->detached) return kNoMoreFiles;
  if (cache.EnsureOpen(*node) != kOk || cache.EnsureListing(*node) != kOk) return kNoMoreFiles;
  // Another directory under the name is not the one this search was asked for.
  if (!node->id.SameAs(state.dirId)) return kNoMoreFiles;
  Listing& listing = *node->listing;
  if (state.exact) {
    if (state.started) return kNoMoreFiles;
    state.started = true;
    const uint32_t i = listing.Find(state.pattern.ExactName());
    if (i == Listing::kNone) return kNoMoreFiles;
    const Entry& e = listing.at(i);
    if (Skipped(state, e) || !MaskAllows(KnownAttributes(e, listing.HostName(e)), state.mask) ||
        cache.Show(*node, i) != kOk || Refused(state, e)) {
      return kNoMoreFiles;
    }
    FillFound(record, state, *node, e);
    return kOk;
  }
  while (true) {
    if (listing.generation() != state.generation) {
      state.pos = state.started ? listing.PositionAfter(state.last) : 0;
      state.generation = listing.generation();
    }
    if (state.pos >= listing.OrderSize()) return kNoMoreFiles;
    const uint32_t i = listing.OrderAt(state.pos++);
    const Entry& e = listing.at(i);
    if (e.Has(Entry::kRemoved) || Skipped(state, e) || !state.pattern.Matches(e.name)) continue;
    if (HostNameRefused(state, listing, e)) continue;
    if (!MaskAllows(KnownAttributes(e, listing.HostName(e)), state.mask)) continue;
    // Looking may find the entry gone; the search then goes on after its name.
    state.last = e.name;
    state.started = true;
    if (cache.Show(*node, i) != kOk || Refused(state, e)) continue;
    FillFound(record, state, *node, e);
    return kOk;
  }
}

// "." is the directory itself, ".." its parent, with the times they had when last looked at.
void AddDots(DirNode& dir, SearchState& state) {
  if (dir.isRoot || (state.mask & attr::kDirectory) == 0 || dir.parent == nullptr) return;
  const DirNode* sources[2] = {&dir, dir.parent};
  const char* names[2] = {".", ".."};
  for (int k = 0; k < 2; ++k) {
    const NameKey name = NameKey::From(names[k]);
    if (state.pattern.Matches(name)) {
      state.dots[state.dotCount++] = {name, StampOfHostTime(sources[k]->mtimeSec)};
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
  const bool directoriesOnly = kind == Search::kDirectories;
  record.search.reset();
  DosPath path;
  if (const int e = impl_->Parse(pattern, false, path)) return impl_->Fail(e);
  DirNode* dir = nullptr;
  if (const int e = impl_->DirectoryOf(path, dir)) return impl_->Fail(e);
  if (path.last.empty()) return impl_->Fail(kFileNotFound);
  const FcbPattern fcb(path.last);
  const Device device = DeviceOf(path.last);
  if (device != Device::kNone && !fcb.HasWildcards()) {
    if (directoriesOnly) return impl_->Fail(kFileNotFound);
    const std::string_view name = std::string_view(path.last).substr(0, path.last.find('.'));
    FillRecord(record, NameKey::From(name), attr::kDevice, StampOfHostTime(::time(nullptr)), 0);
    return impl_->Succeed();
  }
  if (fcb.MatchesNothing()) return impl_->Fail(kFileNotFound);
  if (const int e = impl_->cache.Refresh(*dir, true)) return impl_->Fail(e);
  auto state = std::make_shared<SearchState>();
  state->drive = path.drive;
  state->dirs = std::move(path.dirs);
  state->dir = impl_->cache.Share(*dir);
  state->dirId = dir->id;
  state->pattern = fcb;
  state->mask = attrMask;
  state->exact = !fcb.HasWildcards() && path.last != "." && path.last != "..";
  state->directoriesOnly = directoriesOnly;
  state->matchingHost = kind == Search::kMatchingHost;
  AddDots(*dir, *state);
  record.search = state;
  if (NextEntry(impl_->cache, *state, record) != kOk) return impl_->Fail(kFileNotFound);
  return impl_->Succeed();
}

bool Dos::FindNext(FindRecord& record) {
  SearchState* state = SearchOf(record.search);
  if (state == nullptr) return impl_->Fail(kNoMoreFiles);
  if (const int e = NextEntry(impl_->cache, *state, record)) return impl_->Fail(e);
  return impl_->Succeed();
}

}  // namespace vk::dos
