#include "viewer/page_cache.h"

#include <algorithm>

namespace vk::viewer {

int PagesFor(int64_t budgetBytes, int64_t largestFreeBlock) {
  constexpr int64_t kCost = kPageSize + kPageRecordSize;
  const int64_t byBudget = std::max<int64_t>(budgetBytes, 0) / kCost;
  const int64_t byMemory = std::max<int64_t>(largestFreeBlock, 0) / kCost;
  return static_cast<int>(std::min({byBudget, byMemory, int64_t{kMaxPages}}));
}

PageCache::PageCache(ViewedFile& file, int pages)
    : file_(file),
      bytes_(static_cast<std::size_t>(std::max(pages, 0)) * kPageSize),
      slots_(static_cast<std::size_t>(std::max(pages, 0))) {}

PageCache::Slot& PageCache::Fill(uint64_t pageStart) {
  Slot* victim = &slots_.front();
  for (Slot& slot : slots_) {
    if (slot.filled && slot.start == pageStart) {
      slot.lastUse = ++clock_;
      return slot;
    }
    if (!slot.filled || (victim->filled && slot.lastUse < victim->lastUse)) victim = &slot;
  }
  uint8_t* data = bytes_.data() + (victim - slots_.data()) * kPageSize;
  const int64_t got = file_.ReadAt(pageStart, data, kPageSize);
  victim->filled = got > 0;
  victim->start = pageStart;
  victim->length = got > 0 ? static_cast<std::size_t>(got) : 0;
  victim->lastUse = ++clock_;
  if (got < 0) readFailed_ = true;
  return *victim;
}

std::span<const uint8_t> PageCache::At(uint64_t offset) {
  if (slots_.empty() || offset >= file_.size()) return {};
  const uint64_t pageStart = offset - offset % kPageSize;
  const Slot& slot = Fill(pageStart);
  const std::size_t into = static_cast<std::size_t>(offset - pageStart);
  if (!slot.filled || into >= slot.length) return {};
  const uint8_t* data = bytes_.data() + (&slot - slots_.data()) * kPageSize;
  return {data + into, slot.length - into};
}

uint8_t PageCache::Byte(uint64_t offset) {
  const std::span<const uint8_t> bytes = At(offset);
  return bytes.empty() ? 0 : bytes.front();
}

bool PageCache::TakeReadFailure() {
  const bool failed = readFailed_;
  readFailed_ = false;
  return failed;
}

void PageCache::Forget() {
  for (Slot& slot : slots_) slot = Slot{};
}

}  // namespace vk::viewer
