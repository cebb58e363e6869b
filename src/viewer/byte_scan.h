// Scans of the viewed file for one byte value (the line end, CR): finding the n-th one forward
// or backward from a position, and counting them in a range. A scan looks through the pages
// first, since it mostly starts near what is shown; beyond a few pages it streams the file
// through one buffer of 64 KB of its own, taken for the scan and given back after it, so that a
// scan over gigabytes neither thrashes the pages nor keeps more memory. A watch, when given, is
// asked before each buffer streamed (scan_watch.h) and may stop the scan.
#pragma once

#include <cstddef>
#include <cstdint>

#include "viewer/page_cache.h"
#include "viewer/scan_watch.h"
#include "viewer/viewed_file.h"

namespace vk::viewer {

constexpr std::size_t kStreamBufferSize = 64 * 1024;

// How many bytes of `bytes` equal `value`.
std::size_t CountByte(const uint8_t* bytes, std::size_t length, uint8_t value);

struct ScanResult {
  bool found = false;
  uint64_t position = 0;  // of the n-th byte, when found
  uint64_t count = 0;     // how many were passed (n when found, fewer at the end of the scan)
};

class ByteScan {
 public:
  ByteScan(ViewedFile& file, PageCache& pages, uint8_t value)
      : file_(file), pages_(pages), value_(value) {}

  // The n-th (n ≥ 1) byte of the value at or after `from`.
  ScanResult Forward(uint64_t from, uint64_t n);
  // The n-th (n ≥ 1) byte of the value before `before`, counting towards the start.
  ScanResult Backward(uint64_t before, uint64_t n);
  // The bytes of the value in [from, to).
  uint64_t Count(uint64_t from, uint64_t to);

  // The watch asked while streaming (not owned; none: the scans always run to their end). The
  // scans report themselves as ScanKind::kLines.
  void SetWatch(ScanWatch* watch) { watch_ = watch; }

  // Whether reading failed since the last TakeReadFailure, which clears the flag.
  bool readFailed() const { return readFailed_; }
  bool TakeReadFailure();
  // Whether the scans since the last TakeReadFailure gave whole answers: nothing failed to read
  // and the watch stopped none of them.
  bool whole() const { return !readFailed_ && (watch_ == nullptr || !watch_->stopped()); }

 private:
  // Looks at one chunk [base, base + length) in the scan's direction; true when the n-th byte
  // lies in it (the result then holds its position).
  bool Forward(const uint8_t* bytes, std::size_t length, uint64_t base, uint64_t n,
               ScanResult& result) const;
  bool Backward(const uint8_t* bytes, std::size_t length, uint64_t base, uint64_t n,
                ScanResult& result) const;
  // Whether streaming goes on, `done` of `total` bytes behind it.
  bool Going(uint64_t done, uint64_t total) {
    return watch_ == nullptr || watch_->Going(ScanKind::kLines, done, total);
  }

  ViewedFile& file_;
  PageCache& pages_;
  uint8_t value_;
  ScanWatch* watch_ = nullptr;
  bool readFailed_ = false;
};

}  // namespace vk::viewer
