#include "viewer/viewed_file.h"

namespace vk::viewer {

namespace {

// Entries that are no regular file: a DOS device name, a directory or volume, and what DOS shows
// as a system entry (a FIFO, socket or device on the host).
constexpr uint8_t kNotAFile =
    dos::attr::kDevice | dos::attr::kDirectory | dos::attr::kVolume | dos::attr::kSystem;

}  // namespace

ViewedFile::OpenResult ViewedFile::Open(std::string_view path) {
  Close();
  dos::FindRecord entry;
  const bool listed = dos_.FindFirst(path, dos::attr::kAll, entry);
  dos_.ClearError();
  if (listed && (entry.attr & kNotAFile) != 0) return OpenResult::kCannotOpen;
  const int handle = dos_.Open(path, dos::Access::kRead);
  if (dos_.TakeError() != dos::kOk || handle < 0) return OpenResult::kCannotOpen;
  const int64_t size = dos_.FileSize(handle);
  if (dos_.TakeError() != dos::kOk || size < 0) {
    dos_.Close(handle);
    dos_.ClearError();
    return OpenResult::kCannotOpen;
  }
  if (size == 0) {
    dos_.Close(handle);
    dos_.ClearError();
    return OpenResult::kEmpty;
  }
  handle_ = handle;
  size_ = static_cast<uint64_t>(size);
  position_ = 0;
  return OpenResult::kOk;
}

void ViewedFile::Close() {
  if (handle_ < 0) return;
  dos_.Close(handle_);
  dos_.ClearError();
  handle_ = -1;
  size_ = 0;
}

int64_t ViewedFile::ReadAt(uint64_t offset, uint8_t* buffer, std::size_t count) {
  if (handle_ < 0) return -1;
  if (offset >= size_ || count == 0) return 0;
  if (offset != position_) {
    const int64_t at = dos_.Seek(handle_, static_cast<int64_t>(offset), dos::SeekFrom::kStart);
    if (dos_.TakeError() != dos::kOk || at != static_cast<int64_t>(offset)) {
      position_ = ~uint64_t{0};
      return -1;
    }
    position_ = offset;
  }
  const int64_t got = dos_.Read(handle_, buffer, count);
  if (dos_.TakeError() != dos::kOk || got < 0) {
    position_ = ~uint64_t{0};
    return -1;
  }
  position_ += static_cast<uint64_t>(got);
  return got;
}

}  // namespace vk::viewer
