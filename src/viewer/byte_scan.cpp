#include "viewer/byte_scan.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace vk::viewer {

namespace {

// How far a scan goes through the pages before it streams.
constexpr uint64_t kNearBytes = 2 * kPageSize;
// Fewer wanted than this are looked for one by one; more are counted chunk by chunk first.
constexpr uint64_t kStepLimit = 16;

}  // namespace

namespace {

// Many wanted: a buffer that holds fewer of them is counted as a whole and passed; true then.
bool CountedPast(const uint8_t* bytes, std::size_t length, uint64_t n, uint8_t value,
                 ScanResult& result) {
  const uint64_t wanted = n - result.count;
  if (wanted <= kStepLimit) return false;
  const std::size_t here = CountByte(bytes, length, value);
  if (here >= wanted) return false;
  result.count += here;
  return true;
}

}  // namespace

std::size_t CountByte(const uint8_t* bytes, std::size_t length, uint8_t value) {
  // Blocks of a fixed length with a small counter the compiler turns into vector compares.
  constexpr std::size_t kBlock = 64;
  std::size_t total = 0;
  std::size_t i = 0;
  for (; i + kBlock <= length; i += kBlock) {
    unsigned block = 0;
    for (std::size_t k = 0; k < kBlock; ++k) block += bytes[i + k] == value ? 1u : 0u;
    total += block;
  }
  for (; i < length; ++i) total += bytes[i] == value ? 1 : 0;
  return total;
}

bool ByteScan::Forward(const uint8_t* bytes, std::size_t length, uint64_t base, uint64_t n,
                       ScanResult& result) const {
  if (CountedPast(bytes, length, n, value_, result)) return false;
  const uint8_t* at = bytes;
  const uint8_t* end = bytes + length;
  while (at < end) {
    const auto* hit = static_cast<const uint8_t*>(std::memchr(at, value_, end - at));
    if (hit == nullptr) break;
    if (++result.count == n) {
      result.found = true;
      result.position = base + static_cast<uint64_t>(hit - bytes);
      return true;
    }
    at = hit + 1;
  }
  return false;
}

bool ByteScan::Backward(const uint8_t* bytes, std::size_t length, uint64_t base, uint64_t n,
                        ScanResult& result) const {
  if (CountedPast(bytes, length, n, value_, result)) return false;
  std::size_t left = length;
  while (left > 0) {
    const auto* hit = static_cast<const uint8_t*>(memrchr(bytes, value_, left));
    if (hit == nullptr) break;
    if (++result.count == n) {
      result.found = true;
      result.position = base + static_cast<uint64_t>(hit - bytes);
      return true;
    }
    left = static_cast<std::size_t>(hit - bytes);
  }
  return false;
}

ScanResult ByteScan::Forward(uint64_t from, uint64_t n) {
  ScanResult result;
  const uint64_t size = file_.size();
  if (n == 0 || from >= size) return result;
  uint64_t at = from;
  while (at < size && at - from < kNearBytes) {
    const std::span<const uint8_t> page = pages_.At(at);
    if (page.empty()) {
      readFailed_ = readFailed_ || pages_.TakeReadFailure();
      return result;
    }
    if (Forward(page.data(), page.size(), at, n, result)) return result;
    at += page.size();
  }
  if (at >= size) return result;
  std::vector<uint8_t> buffer(kStreamBufferSize);
  while (at < size && Going(at - from, size - from)) {
    const int64_t got = file_.ReadAt(at, buffer.data(), buffer.size());
    if (got <= 0) {
      readFailed_ = readFailed_ || got < 0;
      break;
    }
    if (Forward(buffer.data(), static_cast<std::size_t>(got), at, n, result)) break;
    at += static_cast<uint64_t>(got);
  }
  return result;
}

ScanResult ByteScan::Backward(uint64_t before, uint64_t n) {
  ScanResult result;
  const uint64_t first = std::min(before, file_.size());  // the end the scan starts from
  uint64_t end = first;
  if (n == 0) return result;
  const uint64_t stop = end > kNearBytes ? end - kNearBytes : 0;
  while (end > stop) {
    const uint64_t pageStart = (end - 1) - (end - 1) % kPageSize;
    const std::span<const uint8_t> page = pages_.At(pageStart);
    if (page.size() < end - pageStart) {
      readFailed_ = readFailed_ || pages_.TakeReadFailure();
      return result;
    }
    if (Backward(page.data(), static_cast<std::size_t>(end - pageStart), pageStart, n, result))
      return result;
    end = pageStart;
  }
  if (end == 0) return result;
  std::vector<uint8_t> buffer(kStreamBufferSize);
  while (end > 0 && Going(first - end, first)) {
    const uint64_t start = end > buffer.size() ? end - buffer.size() : 0;
    const auto want = static_cast<std::size_t>(end - start);
    const int64_t got = file_.ReadAt(start, buffer.data(), want);
    if (got != static_cast<int64_t>(want)) {
      readFailed_ = true;
      break;
    }
    if (Backward(buffer.data(), want, start, n, result)) break;
    end = start;
  }
  return result;
}

uint64_t ByteScan::Count(uint64_t from, uint64_t to) {
  to = std::min(to, file_.size());
  if (from >= to) return 0;
  uint64_t total = 0;
  if (to - from <= kNearBytes) {
    for (uint64_t at = from; at < to;) {
      const std::span<const uint8_t> page = pages_.At(at);
      if (page.empty()) {
        readFailed_ = readFailed_ || pages_.TakeReadFailure();
        return total;
      }
      const auto take = static_cast<std::size_t>(std::min<uint64_t>(page.size(), to - at));
      total += CountByte(page.data(), take, value_);
      at += take;
    }
    return total;
  }
  std::vector<uint8_t> buffer(kStreamBufferSize);
  for (uint64_t at = from; at < to && Going(at - from, to - from);) {
    const auto want = static_cast<std::size_t>(std::min<uint64_t>(buffer.size(), to - at));
    const int64_t got = file_.ReadAt(at, buffer.data(), want);
    if (got <= 0) {
      readFailed_ = readFailed_ || got < 0;
      break;
    }
    total += CountByte(buffer.data(), static_cast<std::size_t>(got), value_);
    at += static_cast<uint64_t>(got);
  }
  return total;
}

bool ByteScan::TakeReadFailure() {
  const bool failed = readFailed_;
  readFailed_ = false;
  return failed;
}

}  // namespace vk::viewer
