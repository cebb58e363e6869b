// Files and devices by handle: create, open, read, write, seek, close. Only regular files are
// opened (O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, then fstat), so a symlink, FIFO or device in a
// directory is never followed, never blocks and is never read.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "codepage/cp437.h"
#include "pc/dos/dos_impl.h"
#include "pc/dos/host_errors.h"

namespace vk::dos {

namespace {

constexpr int kOpenFlags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

int AccessFlags(Access access) {
  switch (access) {
    case Access::kRead:
      return O_RDONLY;
    case Access::kWrite:
      return O_WRONLY;
    case Access::kReadWrite:
      return O_RDWR;
  }
  return O_RDONLY;
}

// The entry's size and time change with what is written: the listing looks again next time.
void MarkWritten(OpenFile& file) {
  const std::shared_ptr<DirNode> dir = file.dir.lock();
  if (dir == nullptr || dir->listing == nullptr) return;
  const uint32_t entry = dir->listing->Find(file.name);
  if (entry != Listing::kNone) {
    dir->listing->at(entry).flags &= static_cast<uint8_t>(~Entry::kFresh);
  }
}

// Opens the host file of an entry that exists; a DOS error code.
int OpenExisting(DirCache& cache, DirNode& dir, uint32_t entry, int flags, UniqueFd& fd) {
  HostStat st;
  if (const int e = cache.LookAtEntry(dir, entry, st)) return e;
  if (!IsRegular(st)) return kAccessDenied;
  // Read-only means read-only, whoever runs the program.
  if ((flags & O_ACCMODE) != O_RDONLY && (st.mode & S_IWUSR) == 0) return kAccessDenied;
  const char* name = dir.listing->HostCName(dir.listing->at(entry));
  fd.Reset(::openat(dir.fd.get(), name, flags | kOpenFlags));
  if (!fd.valid()) return DosErrorOf(errno, kAccessDenied);
  HostStat opened;
  if (StatFd(fd.get(), opened) != 0 || !IsRegular(opened)) {
    fd.Reset();
    return kAccessDenied;
  }
  return kOk;
}

}  // namespace

int Dos::Impl::OpenHandle(std::string_view path, Access access, OpenMode mode) {
  Target target;
  const bool reading = access == Access::kRead && mode == OpenMode::kExisting;
  if (const int e = Locate(path, target, reading)) return Failed(e);
  auto file = std::make_unique<OpenFile>();
  file->access = access;
  if (target.device != Device::kNone) {
    file->device = target.device;
    int e = kOk;
    // Reading a device gives nothing, so a printer is only started for output.
    file->sink = OpenDevice(
        access == Access::kRead && mode == OpenMode::kExisting ? Device::kNul : target.device,
        config.lpt, e);
    if (file->sink == nullptr) return Failed(e);
  } else {
    DirNode& dir = *target.dir;
    const bool create = mode != OpenMode::kExisting;
    if (target.path.last.empty()) return Failed(kPathNotFound);
    if (!target.validName) return Failed(create ? kPathNotFound : kFileNotFound);
    if (target.entry != Listing::kNone) {
      if (mode == OpenMode::kCreateNew) return Failed(kFileExists);
      const int flags = create ? O_RDWR | O_TRUNC : AccessFlags(access);
      if (const int e = OpenExisting(cache, dir, target.entry, flags, file->fd)) {
        return Failed(e);
      }
    } else {
      if (!create) return Failed(kFileNotFound);
      const std::string hostName = codepage::Utf8FromCp437(target.path.last);
      // A host entry of that name shown under an alias is not this program's to overwrite.
      if (dir.listing->FindHost(hostName) != Listing::kNone) return Failed(kAccessDenied);
      const int flags = O_RDWR | O_CREAT | (mode == OpenMode::kCreateNew ? O_EXCL : O_TRUNC);
      file->fd.Reset(::openat(dir.fd.get(), hostName.c_str(), flags | kOpenFlags, 0666));
      if (!file->fd.valid()) return Failed(DosErrorOf(errno, kAccessDenied));
      HostStat opened;
      if (StatFd(file->fd.get(), opened) != 0 || !IsRegular(opened)) {
        return Failed(kAccessDenied);
      }
      // What the program made is what it may delete again, and nothing put in its place.
      Entry& made = dir.listing->at(dir.listing->Add(hostName, Kind::kRegular));
      made.shownId = opened.id;
      made.flags |= Entry::kShown;
      cache.Changed(dir);
    }
    file->dir = cache.Share(dir);
    file->name = target.name;
    if (access != Access::kRead || create) MarkWritten(*file);
  }
  const int handle = handles.Add(std::move(file));
  if (handle < 0) return Failed(kTooManyOpenFiles);
  Succeed();
  return handle;
}

int Dos::Create(std::string_view path) {
  return impl_->OpenHandle(path, Access::kReadWrite, OpenMode::kCreate);
}

int Dos::CreateNew(std::string_view path) {
  return impl_->OpenHandle(path, Access::kReadWrite, OpenMode::kCreateNew);
}

int Dos::Open(std::string_view path, Access access) {
  return impl_->OpenHandle(path, access, OpenMode::kExisting);
}

int64_t Dos::Read(int handle, void* buffer, std::size_t count) {
  OpenFile* file = impl_->handles.Get(handle);
  if (file == nullptr) return impl_->Failed(kInvalidHandle);
  if (file->access == Access::kWrite) return impl_->Failed(kAccessDenied);
  if (file->device != Device::kNone) return impl_->Done(0);  // devices give nothing back
  auto* bytes = static_cast<char*>(buffer);
  std::size_t done = 0;
  while (done < count) {
    const ssize_t got = ::read(file->fd.get(), bytes + done, count - done);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return impl_->Failed(DosErrorOf(errno, kReadFault));
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  impl_->Succeed();
  return static_cast<int64_t>(done);
}

int64_t Dos::Write(int handle, const void* buffer, std::size_t count) {
  OpenFile* file = impl_->handles.Get(handle);
  if (file == nullptr) return impl_->Failed(kInvalidHandle);
  if (file->access == Access::kRead) return impl_->Failed(kAccessDenied);
  if (file->device != Device::kNone) {
    int e = kOk;
    if (!file->sink->Write(buffer, count, e)) return impl_->Failed(e);
    return impl_->Done(static_cast<int64_t>(count));
  }
  const auto* bytes = static_cast<const char*>(buffer);
  std::size_t done = 0;
  while (done < count) {
    const ssize_t put = ::write(file->fd.get(), bytes + done, count - done);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return impl_->Failed(DosErrorOf(put < 0 ? errno : ENOSPC, kWriteFault));
    done += static_cast<std::size_t>(put);
  }
  impl_->Succeed();
  return static_cast<int64_t>(done);
}

int64_t Dos::Seek(int handle, int64_t offset, SeekFrom from) {
  OpenFile* file = impl_->handles.Get(handle);
  if (file == nullptr) return impl_->Failed(kInvalidHandle);
  if (file->device != Device::kNone) return impl_->Done(0);
  const int whence = from == SeekFrom::kStart     ? SEEK_SET
                     : from == SeekFrom::kCurrent ? SEEK_CUR
                                                  : SEEK_END;
  const off_t position = ::lseek(file->fd.get(), offset, whence);
  if (position < 0) return impl_->Failed(kInvalidFunction);
  impl_->Succeed();
  return position;
}

int64_t Dos::FileSize(int handle) {
  OpenFile* file = impl_->handles.Get(handle);
  if (file == nullptr) return impl_->Failed(kInvalidHandle);
  if (file->device != Device::kNone) return impl_->Done(0);
  HostStat st;
  if (StatFd(file->fd.get(), st) != 0) return impl_->Failed(kReadFault);
  impl_->Succeed();
  return static_cast<int64_t>(st.size);
}

bool Dos::Close(int handle) {
  std::unique_ptr<OpenFile> file = impl_->handles.Take(handle);
  if (file == nullptr) return impl_->Fail(kInvalidHandle);
  if (file->device != Device::kNone) {
    const int e = file->sink->Close();
    return e == kOk ? impl_->Succeed() : impl_->Fail(e);
  }
  if (file->access != Access::kRead) MarkWritten(*file);
  if (::close(file->fd.Release()) != 0) return impl_->Fail(kWriteFault);
  return impl_->Succeed();
}

}  // namespace vk::dos
