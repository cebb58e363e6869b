// Dos: the pending error, drives, current directories and where paths lead.
#include "pc/dos/dos.h"

#include <sys/statvfs.h>

#include "codepage/cp437.h"
#include "pc/dos/dos_impl.h"
#include "pc/dos/short_name.h"

namespace vk::dos {

namespace {

char UpperLetter(char letter) {
  return static_cast<char>(codepage::UpperCp437(static_cast<uint8_t>(letter)));
}

}  // namespace

DriveState* Dos::Impl::DriveOf(char letter) {
  letter = UpperLetter(letter);
  if (letter < 'A' || letter > 'Z') return nullptr;
  DriveState& drive = drives[static_cast<std::size_t>(letter - 'A')];
  return drive.mapped ? &drive : nullptr;
}

DriveState* Dos::Impl::UserDriveOf(char letter) {
  DriveState* drive = DriveOf(letter);
  return drive != nullptr && !drive->own ? drive : nullptr;
}

int Dos::Impl::Parse(std::string_view path, bool wholeIsDirectory, DosPath& out) {
  const auto currentOf = [this](char letter) -> const std::vector<std::string>* {
    const DriveState* drive = DriveOf(letter);
    return drive != nullptr ? &drive->cwd : nullptr;
  };
  return ParseDosPath(path, current, currentOf, wholeIsDirectory, out);
}

int Dos::Impl::DirectoryOf(const DosPath& path, DirNode*& node) {
  DriveState* drive = DriveOf(path.drive);
  if (drive == nullptr) return kInvalidDrive;
  if (drive->tree == nullptr) return kNotReady;
  return cache.Walk(*drive->tree, path.dirs, node);
}

int Dos::Impl::Locate(std::string_view path, Target& target, bool reading) {
  if (const int e = Parse(path, false, target.path)) return e;
  if (const int e = DirectoryOf(target.path, target.dir)) return e;
  target.device = DeviceOf(target.path.last);
  if (target.device != Device::kNone) return kOk;
  // "NAME." is NAME without an extension, as in DOS.
  std::string& last = target.path.last;
  if (last.size() > 1 && last.back() == '.' && last.find('.') == last.size() - 1) last.pop_back();
  target.validName = IsShortName(target.path.last);
  if (!target.validName) return kOk;
  target.name = NameKey::From(target.path.last);
  int lookup = kOk;
  target.entry = cache.Lookup(*target.dir, target.name, lookup);
  if (reading && lookup == kOk && target.entry == Listing::kNone && target.path.dirs.empty()) {
    // The installed program's help and font files: read from its data folder.
    const DriveState* drive = DriveOf(target.path.drive);
    if (drive != nullptr && drive->dataTree != nullptr) {
      target.dir = drive->dataTree;
      target.entry = cache.Lookup(*target.dir, target.name, lookup);
    }
  }
  return lookup;
}

Dos::Dos(Config config) : impl_(std::make_unique<Impl>(std::move(config))) {}
Dos::~Dos() = default;

int Dos::LastError() const {
  return impl_->error;
}

int Dos::TakeError() {
  const int error = impl_->error;
  impl_->error = kOk;
  return error;
}

void Dos::ClearError() {
  impl_->error = kOk;
}

void Dos::ResetDisk() {
  impl_->error = kOk;
}

char Dos::CurrentDrive() const {
  return impl_->current;
}

void Dos::SelectDrive(char letter) {
  if (impl_->UserDriveOf(letter) == nullptr) {
    impl_->Fail(kInvalidDrive);
    return;
  }
  impl_->current = UpperLetter(letter);
  impl_->Succeed();
}

int64_t Dos::Impl::DriveBytes(char letter, bool freeBytes) {
  const DriveState* drive = DriveOf(letter);
  const int ready = drive == nullptr ? kInvalidDrive : drive->tree == nullptr ? kNotReady : kOk;
  // What was deleted counts as free once the host freed it.
  if (freeBytes && ready == kOk) removals.Settle();
  struct statvfs vfs {};
  if (ready != kOk || ::fstatvfs(drive->tree->fd.get(), &vfs) != 0) {
    Fail(ready != kOk ? ready : kNotReady);
    return -1;
  }
  Succeed();
  const uint64_t blocks = freeBytes ? vfs.f_bavail : vfs.f_blocks;
  return static_cast<int64_t>(blocks * vfs.f_frsize);
}

int64_t Dos::DiskSize(char letter) {
  return impl_->DriveBytes(letter, false);
}
int64_t Dos::DiskFree(char letter) {
  return impl_->DriveBytes(letter, true);
}

std::string Dos::CurrentDirectory(char letter) {
  const DriveState* drive = impl_->DriveOf(letter);
  if (drive == nullptr) {
    impl_->Fail(kInvalidDrive);
    return {};
  }
  impl_->Succeed();
  return JoinDosPath(UpperLetter(letter), drive->cwd);
}

bool Dos::ChangeDirectory(std::string_view path) {
  DosPath parsed;
  if (const int e = impl_->Parse(path, true, parsed)) return impl_->Fail(e);
  DirNode* node = nullptr;
  if (const int e = impl_->DirectoryOf(parsed, node)) {
    return impl_->Fail(e == kFileNotFound ? kPathNotFound : e);
  }
  impl_->DriveOf(parsed.drive)->cwd = parsed.dirs;
  return impl_->Succeed();
}

void Dos::Settle() {
  impl_->removals.Settle();
}

std::string Dos::ProgramPath() const {
  return impl_->programPath;
}

std::optional<std::string> Dos::HostPath(std::string_view path) {
  Target target;
  int error = impl_->Locate(path, target);
  if (error == kOk && target.device != Device::kNone) error = kAccessDenied;
  if (error == kOk && !target.path.last.empty() && target.entry == Listing::kNone) {
    error = kFileNotFound;
  }
  if (error != kOk) {
    impl_->Fail(error);
    return std::nullopt;
  }
  std::string host = impl_->cache.HostPathOf(*target.dir);
  impl_->Succeed();
  if (target.path.last.empty()) return host;
  const Listing& listing = *target.dir->listing;
  if (host.back() != '/') host.push_back('/');
  host += listing.HostName(listing.at(target.entry));
  return host;
}

}  // namespace vk::dos
