// The file the viewer shows: opened for reading by its whole DOS path, regular files only, with
// its size taken once. A FIFO, socket or device, and a DOS device name, are never opened.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "pc/dos/dos.h"

namespace vk::viewer {

class ViewedFile {
 public:
  enum class OpenResult : uint8_t { kOk, kCannotOpen, kEmpty };

  explicit ViewedFile(dos::Dos& dos) : dos_(dos) {}
  ViewedFile(const ViewedFile&) = delete;
  ViewedFile& operator=(const ViewedFile&) = delete;
  ~ViewedFile() { Close(); }

  // Opens the file for reading and takes its size; an empty file is closed again at once.
  OpenResult Open(std::string_view path);
  void Close();
  bool open() const { return handle_ >= 0; }
  uint64_t size() const { return size_; }

  // Reads up to `count` bytes at `offset`: the number read (fewer at the end of the file), or
  // -1 when reading fails.
  int64_t ReadAt(uint64_t offset, uint8_t* buffer, std::size_t count);

 private:
  dos::Dos& dos_;
  int handle_ = -1;
  uint64_t size_ = 0;
  uint64_t position_ = 0;  // where the next read starts without a seek
};

}  // namespace vk::viewer
