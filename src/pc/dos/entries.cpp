// Attributes, deletion and renaming of directory entries. Each acts on the last component
// relative to its directory's descriptor, never on a full host path.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "codepage/cp437.h"
#include "pc/dos/dos_impl.h"
#include "pc/dos/host_errors.h"
#include "pc/dos/search_state.h"
#include "pc/dos/short_name.h"

namespace vk::dos {

namespace {

// The error for a path whose last component names no entry.
int Missing(const Target& target) {
  return target.path.last.empty() ? kPathNotFound : kFileNotFound;
}

// Removes an entry of a directory the way the host file-system layer removes one (looked at
// afresh: no directory, still `expected`), with `remove` doing it; the listing follows. A DOS
// error code.
template <typename Remove>
int RemoveEntry(DirCache& cache, DirNode& dir, uint32_t entry, Remove&& remove) {
  // Opening the directory again may find another one under its name: its listing is gone then,
  // and with it the entry.
  if (const int e = cache.EnsureOpen(dir)) return e;
  if (dir.listing == nullptr) return kFileNotFound;
  // The host layer reads the name before it tells anyone of the removal, and changes no
  // listing: the name stays where it is while it is used.
  const char* name = dir.listing->HostCName(dir.listing->at(entry));
  HostStat st;
  const int err = remove(name, st);
  if (err == 0 || err == ENOENT) {
    cache.Gone(dir, entry);
    if (err == 0) cache.Changed(dir);
  } else if (st.mode != 0 && dir.listing != nullptr) {
    dir.listing->at(entry).kind = hostfs::KindOf(st);
  }
  return RemovalErrorOf(err);
}

std::string UpperName(std::string_view name) {
  std::string upper(name);
  for (char& c : upper) c = static_cast<char>(codepage::UpperCp437(static_cast<uint8_t>(c)));
  return upper;
}

// The key of a name of at most 12 characters, upper case.
NameKey UpperKey(std::string_view name) {
  char upper[12];
  const std::size_t length = std::min<std::size_t>(name.size(), sizeof upper);
  for (std::size_t i = 0; i < length; ++i) {
    upper[i] = static_cast<char>(codepage::UpperCp437(static_cast<uint8_t>(name[i])));
  }
  return NameKey::From(std::string_view(upper, length));
}

// Whether the directory components of a path in the common form "C:\DIR\SUB\NAME" are the
// names `dir` and the directories above it were entered by; the last component in `last`.
bool NamesDirectly(std::string_view path, const DirNode& dir, std::string& last) {
  if (path.size() < 3 || path[1] != ':' || path[2] != '\\') return false;
  const std::size_t slash = path.rfind('\\');
  last = UpperName(path.substr(slash + 1));
  std::string_view dirs = path.substr(2, slash - 2);
  const DirNode* at = &dir;
  while (!dirs.empty()) {
    const std::size_t k = dirs.rfind('\\');
    const std::string_view component = dirs.substr(k + 1);
    if (at->isRoot || component.empty() || component.size() > 12 ||
        UpperKey(component) != at->dosName) {
      return false;
    }
    at = at->Up();
    if (at == nullptr) return false;
    dirs = dirs.substr(0, k);
  }
  return at->isRoot && codepage::UpperCp437(static_cast<uint8_t>(path[0])) ==
                           static_cast<uint8_t>(dir.drive->letter);
}

}  // namespace

int Dos::Impl::EntryPathIn(std::string_view path, const DirNode& dir, std::string& last) {
  if (NamesDirectly(path, dir, last)) return kOk;
  // Any other form, as the path is taken apart ("." and "..", a relative path).
  DosPath parsed;
  if (const int e = Parse(path, false, parsed)) return e;
  last = parsed.last;
  const DirNode* at = &dir;
  for (auto it = parsed.dirs.rbegin(); it != parsed.dirs.rend(); ++it) {
    if (at->isRoot || it->size() > 12 || NameKey::From(*it) != at->dosName) return kAccessDenied;
    at = at->Up();
    if (at == nullptr) return kAccessDenied;
  }
  return at->isRoot && parsed.drive == dir.drive->letter ? kOk : kAccessDenied;
}

bool Dos::GetAttributes(std::string_view path, uint8_t& attributes) {
  Target target;
  if (const int e = impl_->Locate(path, target, true)) return impl_->Fail(e);
  if (target.device != Device::kNone) {
    attributes = 0;
    return impl_->Succeed();
  }
  if (target.entry == Listing::kNone) return impl_->Fail(Missing(target));
  HostStat st;
  if (const int e = impl_->cache.LookAtEntry(*target.dir, target.entry, st)) {
    return impl_->Fail(e);
  }
  attributes = impl_->cache.AttributesOf(*target.dir, target.dir->listing->at(target.entry), st);
  return impl_->Succeed();
}

bool Dos::Delete(std::string_view path) {
  Target target;
  if (const int e = impl_->Locate(path, target)) return impl_->Fail(e);
  if (target.device != Device::kNone) return impl_->Fail(kAccessDenied);
  if (target.entry == Listing::kNone) return impl_->Fail(Missing(target));
  DirNode& dir = *target.dir;
  // Only the entry the listing showed is deleted, not one put in its place since (an entry never
  // shown is taken as the host has it now).
  const Entry& entry = dir.listing->at(target.entry);
  const Identity expected = entry.Has(Entry::kShown) ? entry.shownId : Identity{};
  const int e = RemoveEntry(impl_->cache, dir, target.entry, [&](const char* name, HostStat& st) {
    if (const int err = hostfs::LookBeforeRemoving(dir, name, expected, st)) return err;
    return ::unlinkat(dir.fd.get(), name, 0) == 0 ? 0 : errno;
  });
  if (e != kOk) return impl_->Fail(e);
  return impl_->Succeed();
}

bool Dos::DeleteFound(std::string_view path, const FindRecord& found) {
  const SearchState* state = SearchOf(found.search);
  const std::shared_ptr<DirNode> dir = state != nullptr ? state->dir.lock() : nullptr;
  if (dir == nullptr || !found.id.Known() || state->path.empty()) return impl_->Fail(kAccessDenied);
  // The path names an entry of the directory the search was made in.
  std::string last;
  if (const int e = impl_->EntryPathIn(path, *dir, last)) return impl_->Fail(e);
  if (DeviceOf(last) != Device::kNone || !IsShortName(last)) return impl_->Fail(kAccessDenied);
  DirCache& cache = impl_->cache;
  int error = DirErrorOf(impl_->place.Holds(cache.tree(), *dir, state->path));
  if (error == kOk) {
    const uint32_t entry = cache.Lookup(*dir, NameKey::From(last), error);
    if (error == kOk && entry == Listing::kNone) error = kFileNotFound;
    if (error == kOk) {
      error = RemoveEntry(cache, *dir, entry, [&](const char* name, HostStat& st) {
        return impl_->removals.Remove(cache.tree(), *dir, name, found.id, path, st);
      });
    }
  }
  // A directory that was removed took its entries with it.
  if (error != kOk && error != kFileNotFound && cache.Removed(*dir)) error = kFileNotFound;
  if (error != kOk) return impl_->Fail(error);
  return impl_->Succeed();
}

bool Dos::Rename(std::string_view from, std::string_view to) {
  Target source;
  Target dest;
  if (const int e = impl_->Locate(to, dest)) return impl_->Fail(e);
  if (const int e = impl_->Locate(from, source)) return impl_->Fail(e);
  if (source.path.drive != dest.path.drive) return impl_->Fail(kNotSameDevice);
  if (source.device != Device::kNone || dest.device != Device::kNone) {
    return impl_->Fail(kAccessDenied);
  }
  if (source.entry == Listing::kNone) return impl_->Fail(Missing(source));
  if (!dest.validName) return impl_->Fail(kPathNotFound);
  // Locating the source may have read the destination's directory again, so both entries are
  // looked up afresh by name.
  DirNode& fromDir = *source.dir;
  DirNode& toDir = *dest.dir;
  if (const int e = impl_->cache.EnsureOpen(toDir)) return impl_->Fail(e);
  if (const int e = impl_->cache.EnsureOpen(fromDir)) return impl_->Fail(e);
  if (const int e = impl_->cache.EnsureListing(toDir)) return impl_->Fail(e);
  const uint32_t replaced = toDir.listing->Find(dest.name);
  if (&fromDir == &toDir && replaced == source.entry) return impl_->Succeed();
  std::string toHost;
  if (replaced != Listing::kNone) {
    HostStat st;
    if (const int e = impl_->cache.LookAtEntry(toDir, replaced, st)) return impl_->Fail(e);
    if (IsDirectory(st)) return impl_->Fail(kAccessDenied);
    toHost = std::string(toDir.listing->HostName(toDir.listing->at(replaced)));
  } else {
    toHost = codepage::Utf8FromCp437(dest.path.last);
    // A host entry of that name shown under an alias is not this program's to overwrite.
    if (toDir.listing->FindHost(toHost) != Listing::kNone) return impl_->Fail(kAccessDenied);
  }
  if (const int e = impl_->cache.EnsureListing(fromDir)) return impl_->Fail(e);
  const uint32_t moved = fromDir.listing->Find(source.name);
  if (moved == Listing::kNone) return impl_->Fail(kFileNotFound);
  const std::string fromHost(fromDir.listing->HostName(fromDir.listing->at(moved)));
  const Kind kind = fromDir.listing->at(moved).kind;
  if (::renameat(fromDir.fd.get(), fromHost.c_str(), toDir.fd.get(), toHost.c_str()) != 0) {
    return impl_->Fail(DosErrorOf(errno, kAccessDenied));
  }
  fromDir.listing->Remove(moved);
  if (kind == Kind::kDirectory || kind == Kind::kUnknown) impl_->cache.Forget(fromDir, fromHost);
  impl_->cache.Changed(fromDir);
  if (impl_->cache.EnsureListing(toDir) == kOk) {
    const uint32_t at = toDir.listing->Find(dest.name);
    if (at != Listing::kNone) {
      Entry& e = toDir.listing->at(at);
      e.kind = kind;
      e.flags &= static_cast<uint8_t>(~(Entry::kFresh | Entry::kShown));
      impl_->cache.Forget(toDir, toHost);
    } else {
      toDir.listing->Add(toHost, kind);
    }
    impl_->cache.Changed(toDir);
  }
  return impl_->Succeed();
}

}  // namespace vk::dos
