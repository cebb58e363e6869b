// Where the help reader takes its bytes from: the help file opened through DOS, or any other
// sequence of bytes that answers reads at an offset.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "pc/dos/dos.h"

namespace vk::help {

// The error of a read that ends before the bytes asked for, as a block read reports it when the
// file is shorter than the record.
constexpr int kShortRead = 100;

class HelpSource {
 public:
  virtual ~HelpSource() = default;
  virtual uint64_t Size() const = 0;
  // Reads `count` bytes from `offset`: 0, kShortRead when the source ends first, or the
  // operating system's error code.
  virtual int Read(uint64_t offset, void* buffer, std::size_t count) = 0;
};

// A file opened for reading through DOS, closed again with the source.
class DosHelpSource : public HelpSource {
 public:
  // Opens the file; nothing when it cannot be opened (the DOS error in `error`).
  static std::unique_ptr<DosHelpSource> Open(dos::Dos& dos, std::string_view path, int& error);
  ~DosHelpSource() override;
  DosHelpSource(const DosHelpSource&) = delete;
  DosHelpSource& operator=(const DosHelpSource&) = delete;

  uint64_t Size() const override { return size_; }
  int Read(uint64_t offset, void* buffer, std::size_t count) override;

 private:
  DosHelpSource(dos::Dos& dos, int handle, uint64_t size)
      : dos_(dos), handle_(handle), size_(size) {}

  dos::Dos& dos_;
  int handle_;
  uint64_t size_;
};

}  // namespace vk::help
