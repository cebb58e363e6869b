// Help files put together byte by byte, for the reader's edge cases and damaged files: the codes
// of every topic are given as they are packed, and every header field can be set to anything.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "help/help_format.h"
#include "help/help_source.h"
#include "help/help_unpack.h"

namespace vk::help::test {

// 4-bit codes, two to a byte, the low half first; an odd count leaves the last high half 0.
inline std::vector<uint8_t> Pack(const std::vector<uint8_t>& codes) {
  std::vector<uint8_t> bytes((codes.size() + 1) / 2, 0);
  for (std::size_t i = 0; i < codes.size(); ++i) {
    bytes[i / 2] |= static_cast<uint8_t>(i % 2 == 0 ? codes[i] : codes[i] << 4);
  }
  return bytes;
}

// A name as the name table holds it: its length byte, then the inverted characters.
inline std::vector<uint8_t> StoredName(std::string_view name, uint8_t lengthBits = 0x80) {
  std::vector<uint8_t> stored{static_cast<uint8_t>((~name.size() & 0x7F) | lengthBits)};
  for (char c : name) stored.push_back(static_cast<uint8_t>(~static_cast<uint8_t>(c)));
  return stored;
}

struct HandMadeFile {
  std::string identification = "OPH1";
  uint16_t bufferSize = 256;
  UnpackTable table{'A', 'B', 'C', 'D', 'E', ' ', 13, 0, 'x', 'y', 'z', '1', '2', '3', '4'};
  std::vector<uint8_t> names;
  std::vector<uint16_t> nameOffsets;  // one per topic; format::kNoName for none
  std::vector<uint16_t> index;
  // The packed text of topic t at t - 1; nothing for a topic the file does not hold.
  std::vector<std::optional<std::vector<uint8_t>>> topics;
  // Set to override what the tables say.
  std::optional<uint16_t> topicCount, indexCount, nameTableSize;

  std::vector<uint8_t> Bytes() const {
    const std::size_t n = topics.size();
    const std::size_t s = names.size();
    const std::size_t m = index.size();
    std::vector<uint8_t> out(format::TextsAt(n, s, m), 0);
    std::memcpy(out.data(), identification.data(), std::min<std::size_t>(4, identification.size()));
    Word(out, format::kTopicCountAt, topicCount.value_or(static_cast<uint16_t>(n)));
    Word(out, format::kBufferSizeAt, bufferSize);
    Word(out, format::kIndexCountAt, indexCount.value_or(static_cast<uint16_t>(m)));
    Word(out, format::kNameTableSizeAt, nameTableSize.value_or(static_cast<uint16_t>(s)));
    std::copy(table.begin(), table.end(), out.begin() + format::kUnpackTableAt);
    for (std::size_t t = 0; t < n; ++t) {
      Word(out, format::NameOffsetsAt() + 2 * t,
           t < nameOffsets.size() ? nameOffsets[t] : format::kNoName);
    }
    std::copy(names.begin(), names.end(), out.begin() + static_cast<long>(format::NameTableAt(n)));
    for (std::size_t i = 0; i < m; ++i) Word(out, format::IndexListAt(n, s) + 2 * i, index[i]);
    for (std::size_t t = 0; t < n; ++t) {
      const std::size_t at = format::LocationsAt(n, s, m) + format::kLocationSize * t;
      if (!topics[t]) {
        DoubleWord(out, at, format::kNoTopic);
        continue;
      }
      DoubleWord(out, at, static_cast<uint32_t>(out.size()));
      Word(out, at + 4, static_cast<uint16_t>(topics[t]->size()));
      out.insert(out.end(), topics[t]->begin(), topics[t]->end());
    }
    return out;
  }

  static void Word(std::vector<uint8_t>& out, std::size_t at, uint16_t value) {
    out[at] = static_cast<uint8_t>(value);
    out[at + 1] = static_cast<uint8_t>(value >> 8);
  }
  static void DoubleWord(std::vector<uint8_t>& out, std::size_t at, uint32_t value) {
    Word(out, at, static_cast<uint16_t>(value));
    Word(out, at + 2, static_cast<uint16_t>(value >> 16));
  }
};

// Bytes in memory as a help source.
class MemorySource : public HelpSource {
 public:
  explicit MemorySource(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}
  static std::unique_ptr<MemorySource> Of(std::vector<uint8_t> bytes) {
    return std::make_unique<MemorySource>(std::move(bytes));
  }
  uint64_t Size() const override { return bytes_.size(); }
  int Read(uint64_t offset, void* buffer, std::size_t count) override {
    if (offset > bytes_.size() || count > bytes_.size() - offset) return kShortRead;
    if (count > 0) std::memcpy(buffer, bytes_.data() + offset, count);
    return 0;
  }

 private:
  std::vector<uint8_t> bytes_;
};

}  // namespace vk::help::test
