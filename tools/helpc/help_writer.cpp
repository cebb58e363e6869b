#include "helpc/help_writer.h"

#include <algorithm>
#include <array>
#include <numeric>

namespace vk::helpc {

namespace {

namespace fmt = help::format;
using Table = std::array<uint8_t, fmt::kTableCodes>;

void PutWord(std::vector<uint8_t>& out, std::size_t at, uint32_t value) {
  out[at] = static_cast<uint8_t>(value);
  out[at + 1] = static_cast<uint8_t>(value >> 8);
}
void PutDoubleWord(std::vector<uint8_t>& out, std::size_t at, uint32_t value) {
  PutWord(out, at, value & 0xFFFF);
  PutWord(out, at + 2, value >> 16);
}

std::vector<uint8_t> Packed(const std::vector<uint8_t>& codes) {
  std::vector<uint8_t> bytes(codes.size() / 2);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    bytes[i] = static_cast<uint8_t>(codes[2 * i] | codes[2 * i + 1] << 4);
  }
  return bytes;
}

}  // namespace

Table ChooseUnpackTable(const HelpSource& source) {
  std::array<uint64_t, 256> counts{};
  for (const auto& [number, topic] : source.topics) {
    for (char c : topic.text) ++counts[static_cast<uint8_t>(c)];
    ++counts[fmt::kTextEnd];
  }
  std::array<int, 256> bytes{};
  std::iota(bytes.begin(), bytes.end(), 0);
  std::stable_sort(bytes.begin(), bytes.end(), [&](int a, int b) {
    return counts[static_cast<size_t>(a)] > counts[static_cast<size_t>(b)];
  });
  Table table{};
  for (int k = 0; k < fmt::kTableCodes; ++k)
    table[static_cast<size_t>(k)] = static_cast<uint8_t>(bytes[static_cast<size_t>(k)]);
  return table;
}

std::vector<uint8_t> Codes(const std::string& text, const Table& table) {
  std::vector<uint8_t> codes;
  const auto put = [&](uint8_t byte) {
    const auto* found = std::find(table.begin(), table.end(), byte);
    if (found != table.end()) {
      codes.push_back(static_cast<uint8_t>(found - table.begin()));
      return;
    }
    codes.push_back(fmt::kEscapeCode);
    codes.push_back(byte & 0x0F);
    codes.push_back(byte >> 4);
  };
  for (char c : text) put(static_cast<uint8_t>(c));
  put(fmt::kTextEnd);
  // The extra code of an odd count decodes to a character after the text's end; code 0 is never
  // the escape.
  if (codes.size() % 2 != 0) codes.push_back(0);
  return codes;
}

std::size_t InPlaceBufferSize(const std::vector<uint8_t>& codes) {
  const std::size_t packed = codes.size() / 2;
  std::size_t needed = packed;
  std::size_t written = 0;
  for (std::size_t i = 0; i < codes.size(); ++i) {
    if (codes[i] == fmt::kEscapeCode) i += 2;  // the byte comes with its high half
    if (i >= codes.size()) break;
    // The byte goes to `written`, which must lie before the first packed byte not yet read:
    // written < (size - packed) + consumed.
    const std::size_t consumed = (i + 1) / 2;
    needed = std::max(needed, written + packed - consumed + 1);
    ++written;
  }
  return needed;
}

BuildResult BuildHelpFile(const HelpSource& source) {
  BuildResult result;
  const int n = source.topics.empty() ? 0 : source.topics.rbegin()->first;
  const Table table = ChooseUnpackTable(source);

  std::vector<uint8_t> names;
  std::vector<uint16_t> nameOffsets(static_cast<size_t>(n), fmt::kNoName);
  std::vector<std::vector<uint8_t>> texts(static_cast<size_t>(n));
  std::size_t bufferSize = 0;
  int longestName = 0, longestLine = 0, longestTopic = 0;
  for (const auto& [number, topic] : source.topics) {
    const auto t = static_cast<size_t>(number - 1);
    if (!topic.name.empty()) {
      nameOffsets[t] = static_cast<uint16_t>(names.size());
      names.push_back(static_cast<uint8_t>(~topic.name.size()));
      for (char c : topic.name) names.push_back(static_cast<uint8_t>(~static_cast<uint8_t>(c)));
      if (names.size() > 0xFFFF) {
        result.error = "the names take more than 65535 bytes";
        return result;
      }
    }
    const std::vector<uint8_t> codes = Codes(topic.text, table);
    texts[t] = Packed(codes);
    if (texts[t].size() > 0xFFFF) {
      result.error = "topic " + std::to_string(number) + " packs into more than 65535 bytes";
      return result;
    }
    bufferSize = std::max(bufferSize, InPlaceBufferSize(codes));
    longestName = std::max(longestName, static_cast<int>(topic.name.size()));
    longestLine = std::max(longestLine, topic.longestLine);
    longestTopic = std::max(longestTopic, topic.lines);
  }
  if (bufferSize > 0xFFFF) {
    result.error = "a topic needs a buffer of more than 65535 bytes";
    return result;
  }

  const std::size_t un = static_cast<std::size_t>(n);
  const std::size_t s = names.size();
  const std::size_t m = source.index.size();
  std::vector<uint8_t>& out = result.bytes;
  out.assign(fmt::TextsAt(un, s, m), 0);
  std::copy(fmt::kIdentification.begin(), fmt::kIdentification.end(), out.begin());
  PutWord(out, fmt::kTopicCountAt, static_cast<uint32_t>(n));
  PutWord(out, fmt::kBufferSizeAt, static_cast<uint32_t>(bufferSize));
  PutWord(out, fmt::kIndexCountAt, static_cast<uint32_t>(m));
  PutWord(out, fmt::kNameTableSizeAt, static_cast<uint32_t>(s));
  out[fmt::kLongestNameAt] = static_cast<uint8_t>(longestName);
  out[fmt::kLongestLineAt] = static_cast<uint8_t>(std::min(longestLine, 255));
  PutWord(out, fmt::kLongestTopicAt, static_cast<uint32_t>(std::min(longestTopic, 0xFFFF)));
  std::copy(table.begin(), table.end(), out.begin() + fmt::kUnpackTableAt);
  for (std::size_t t = 0; t < un; ++t) PutWord(out, fmt::NameOffsetsAt() + 2 * t, nameOffsets[t]);
  std::copy(names.begin(), names.end(), out.begin() + static_cast<long>(fmt::NameTableAt(un)));
  for (std::size_t i = 0; i < m; ++i)
    PutWord(out, fmt::IndexListAt(un, s) + 2 * i, source.index[i]);
  for (std::size_t t = 0; t < un; ++t) {
    const std::size_t at = fmt::LocationsAt(un, s, m) + fmt::kLocationSize * t;
    if (!source.topics.contains(static_cast<int>(t + 1))) {
      PutDoubleWord(out, at, fmt::kNoTopic);
      continue;
    }
    PutDoubleWord(out, at, static_cast<uint32_t>(out.size()));
    PutWord(out, at + 4, static_cast<uint32_t>(texts[t].size()));
    out.insert(out.end(), texts[t].begin(), texts[t].end());
  }
  return result;
}

}  // namespace vk::helpc
