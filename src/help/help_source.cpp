#include "help/help_source.h"

namespace vk::help {

std::unique_ptr<DosHelpSource> DosHelpSource::Open(dos::Dos& dos, std::string_view path,
                                                   int& error) {
  const int handle = dos.Open(path, dos::Access::kRead);
  error = dos.TakeError();
  if (handle < 0) return nullptr;
  const int64_t size = dos.FileSize(handle);
  error = dos.TakeError();
  if (size < 0 || error != dos::kOk) {
    dos.Close(handle);
    dos.ClearError();
    return nullptr;
  }
  return std::unique_ptr<DosHelpSource>(
      new DosHelpSource(dos, handle, static_cast<uint64_t>(size)));
}

DosHelpSource::~DosHelpSource() {
  dos_.Close(handle_);
  dos_.ClearError();
}

int DosHelpSource::Read(uint64_t offset, void* buffer, std::size_t count) {
  if (offset > size_ || count > size_ - offset) return kShortRead;
  const bool placed = dos_.Seek(handle_, static_cast<int64_t>(offset), dos::SeekFrom::kStart) >= 0;
  const int64_t got = placed ? dos_.Read(handle_, buffer, count) : -1;
  if (const int error = dos_.TakeError(); error != dos::kOk) return error;
  return got == static_cast<int64_t>(count) ? 0 : kShortRead;
}

}  // namespace vk::help
