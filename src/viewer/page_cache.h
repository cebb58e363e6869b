// The file pages the viewer shows from: a fixed number of 4,096-byte pages filled from the file
// on demand, the least recently used one replaced, so that a file of any size is viewed with the
// same memory. The number of pages comes from a memory budget.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "viewer/viewed_file.h"

namespace vk::viewer {

constexpr int kPageSize = 4096;
constexpr int kPageRecordSize = 10;  // what each page costs beside its bytes
constexpr int kMaxPages = 500;

// The pages a budget pays for: budget ÷ (page + record), at most kMaxPages, and no more than
// the largest free block of memory holds.
int PagesFor(int64_t budgetBytes, int64_t largestFreeBlock);

class PageCache {
 public:
  PageCache(ViewedFile& file, int pages);

  int pages() const { return static_cast<int>(slots_.size()); }

  // The bytes from `offset` to the end of the page holding it (fewer on the file's last page).
  // Empty at or beyond the end of the file, and when the page cannot be read (readFailed()).
  std::span<const uint8_t> At(uint64_t offset);
  // The byte at `offset`, or 0 where At gives nothing.
  uint8_t Byte(uint64_t offset);

  // Whether a page could not be read since the last call; the flag is cleared.
  bool TakeReadFailure();

  // Reads the file again from now on.
  void Forget();

 private:
  struct Slot {
    uint64_t start = 0;
    std::size_t length = 0;
    uint64_t lastUse = 0;
    bool filled = false;
  };

  Slot& Fill(uint64_t pageStart);

  ViewedFile& file_;
  std::vector<uint8_t> bytes_;
  std::vector<Slot> slots_;
  uint64_t clock_ = 0;
  bool readFailed_ = false;
};

}  // namespace vk::viewer
