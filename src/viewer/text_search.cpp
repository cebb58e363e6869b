#include "viewer/text_search.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "codepage/cp437.h"
#include "viewer/byte_scan.h"

namespace vk::viewer {

TextSearch::TextSearch(std::string_view pattern, bool ignoreCase, ScanWatch* watch)
    : watch_(watch) {
  for (int b = 0; b < 256; ++b) {
    const auto byte = static_cast<uint8_t>(b);
    fold_[static_cast<std::size_t>(b)] = ignoreCase ? codepage::UpperCp437(byte) : byte;
  }
  pattern_.reserve(pattern.size());
  for (const char c : pattern)
    pattern_.push_back(static_cast<char>(fold_[static_cast<uint8_t>(c)]));
  const std::size_t m = pattern_.size();
  std::array<std::size_t, 256> ahead{};
  std::array<std::size_t, 256> back{};
  ahead.fill(m);
  back.fill(m);
  for (std::size_t i = 0; i + 1 < m; ++i) ahead[static_cast<uint8_t>(pattern_[i])] = m - 1 - i;
  for (std::size_t i = m; i-- > 1;) back[static_cast<uint8_t>(pattern_[i])] = i;
  // The tables are looked up by the file's own bytes.
  for (int b = 0; b < 256; ++b) {
    skipAhead_[static_cast<std::size_t>(b)] = ahead[fold_[static_cast<std::size_t>(b)]];
    skipBack_[static_cast<std::size_t>(b)] = back[fold_[static_cast<std::size_t>(b)]];
  }
}

bool TextSearch::MatchesAt(const uint8_t* bytes) const {
  for (std::size_t j = pattern_.size(); j-- > 0;)
    if (fold_[bytes[j]] != static_cast<uint8_t>(pattern_[j])) return false;
  return true;
}

std::optional<std::size_t> TextSearch::FirstIn(const uint8_t* bytes, std::size_t length) const {
  const std::size_t m = pattern_.size();
  if (m == 0 || length < m) return std::nullopt;
  const uint8_t last = static_cast<uint8_t>(pattern_[m - 1]);
  for (std::size_t i = 0; i + m <= length;) {
    const uint8_t under = bytes[i + m - 1];
    if (fold_[under] == last && MatchesAt(bytes + i)) return i;
    i += skipAhead_[under];
  }
  return std::nullopt;
}

std::optional<std::size_t> TextSearch::LastIn(const uint8_t* bytes, std::size_t length) const {
  const std::size_t m = pattern_.size();
  if (m == 0 || length < m) return std::nullopt;
  const uint8_t first = static_cast<uint8_t>(pattern_[0]);
  for (std::size_t i = length - m;;) {
    const uint8_t under = bytes[i];
    if (fold_[under] == first && MatchesAt(bytes + i)) return i;
    const std::size_t step = skipBack_[under];
    if (i < step) return std::nullopt;
    i -= step;
  }
}

std::optional<uint64_t> TextSearch::Forward(ViewedFile& file, uint64_t from) {
  const std::size_t m = pattern_.size();
  if (m == 0) return std::nullopt;
  std::vector<uint8_t> buffer(std::max(kStreamBufferSize, 2 * m));
  std::size_t kept = 0;  // the end of the last chunk, where a match may begin
  uint64_t at = from;
  while (at < file.size() && Going(at - from, file.size() - from)) {
    const int64_t got = file.ReadAt(at, buffer.data() + kept, buffer.size() - kept);
    if (got <= 0) {
      readFailed_ = got < 0;
      return std::nullopt;
    }
    const std::size_t length = kept + static_cast<std::size_t>(got);
    const uint64_t base = at - kept;
    if (const auto hit = FirstIn(buffer.data(), length)) return base + *hit;
    at += static_cast<uint64_t>(got);
    kept = std::min(m - 1, length);
    std::memmove(buffer.data(), buffer.data() + length - kept, kept);
  }
  return std::nullopt;
}

std::optional<uint64_t> TextSearch::Backward(ViewedFile& file, uint64_t before) {
  const std::size_t m = pattern_.size();
  if (m == 0) return std::nullopt;
  std::vector<uint8_t> buffer(std::max(kStreamBufferSize, 2 * m));
  std::size_t kept = 0;  // the start of the last chunk, where a match may end
  const uint64_t first = std::min(before, file.size());  // the end the search starts from
  uint64_t end = first;
  while (end > 0 && Going(first - end, first)) {
    const auto room = static_cast<uint64_t>(buffer.size() - kept);
    const uint64_t start = end > room ? end - room : 0;
    const auto want = static_cast<std::size_t>(end - start);
    std::memmove(buffer.data() + want, buffer.data(), kept);
    const int64_t got = file.ReadAt(start, buffer.data(), want);
    if (got != static_cast<int64_t>(want)) {
      readFailed_ = true;
      return std::nullopt;
    }
    const std::size_t length = want + kept;
    if (const auto hit = LastIn(buffer.data(), length)) return start + *hit;
    end = start;
    kept = std::min(m - 1, length);
  }
  return std::nullopt;
}

}  // namespace vk::viewer
