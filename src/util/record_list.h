// A growable list of fixed-size records addressed by a 32-bit index (the module OPLISTE). The
// records lie one behind the other in blocks of equal size, so a lookup by index costs the same
// anywhere in the list, and growing never copies what is there (nor holds it twice meanwhile).
// A guard refuses to grow the list while little memory is left.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "pc/pc.h"

namespace vk::util {

class RecordList {
 public:
  static constexpr uint16_t kMaxRecordSize = 4096;
  // Append refuses while the largest free block is no larger than this.
  static constexpr int64_t kMemoryReserve = 10240;

  explicit RecordList(pc::Pc& pc) : pc_(pc) {}

  // Must come before any other operation. A record size of 0 or above 4096 is a programming
  // error that ends the program with a message and exit code 1.
  void Init(uint16_t recordSize, int32_t firstIndex);
  // Appends a copy of `recordSize` bytes, unless free memory is low.
  bool Append(const void* record);
  // Appends a copy without looking at free memory; always true.
  bool AppendAlways(const void* record);
  // Copies the record with that index into the buffer (`recordSize` bytes). Outside
  // firstIndex..lastIndex it answers false and the buffer holds zeros.
  bool Get(int32_t index, void* buffer) const;
  // Frees every record; the list must be initialised again before it is used.
  void Done();

  uint16_t recordSize() const { return recordSize_; }
  int32_t firstIndex() const { return firstIndex_; }
  // firstIndex() - 1 while the list is empty.
  int32_t lastIndex() const { return lastIndex_; }

 private:
  [[noreturn]] void FailRecordSize(uint16_t recordSize);

  pc::Pc& pc_;
  uint16_t recordSize_ = 0;
  int32_t firstIndex_ = 0;
  int32_t lastIndex_ = 0;
  static constexpr std::size_t kBlockBytes = 64 * 1024;
  std::size_t perBlock_ = 1;  // records in a block
  std::vector<std::unique_ptr<uint8_t[]>> blocks_;
};

}  // namespace vk::util
