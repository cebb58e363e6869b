#include "help/help_file.h"

#include <algorithm>
#include <cstring>

namespace vk::help {

namespace {

uint16_t Word(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | p[1] << 8);
}
uint32_t DoubleWord(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

HelpHeader ParseHeader(const uint8_t* h) {
  HelpHeader header;
  header.topicCount = Word(h + format::kTopicCountAt);
  header.bufferSize = Word(h + format::kBufferSizeAt);
  header.indexCount = Word(h + format::kIndexCountAt);
  header.nameTableSize = Word(h + format::kNameTableSizeAt);
  header.longestName = h[format::kLongestNameAt];
  header.longestLine = h[format::kLongestLineAt];
  header.longestTopic = Word(h + format::kLongestTopicAt);
  std::copy_n(h + format::kUnpackTableAt, format::kTableCodes, header.table.begin());
  return header;
}

}  // namespace

int HelpFile::Open(std::unique_ptr<HelpSource> source, int64_t maxAvail) {
  source_.reset();
  names_.clear();
  index_.clear();
  buffer_.clear();
  if (source == nullptr) return kShortRead;

  uint8_t h[format::kHeaderSize] = {};
  if (const int error = source->Read(0, h, sizeof h)) return error;
  if (std::memcmp(h, format::kIdentification.data(), format::kIdentification.size()) != 0) {
    return kNotAHelpFile;
  }
  header_ = ParseHeader(h);
  const std::size_t n = header_.topicCount;
  const std::size_t s = header_.nameTableSize;
  const std::size_t m = header_.indexCount;
  // The tables are kept, the locations are read topic by topic.
  const int64_t wanted = static_cast<int64_t>(format::kHeaderSize + 2 * n + s + 2 * m) +
                         static_cast<int64_t>(header_.bufferSize);
  if (wanted > maxAvail) return kNoMemory;
  locationsAt_ = format::LocationsAt(n, s, m);
  if (format::TextsAt(n, s, m) > source->Size()) return kShortRead;

  source_ = std::move(source);
  if (const int error = ReadTables()) {
    source_.reset();
    names_.clear();
    index_.clear();
    return error;
  }
  buffer_.assign(header_.bufferSize, 0);
  return 0;
}

int HelpFile::ReadTables() {
  const std::size_t n = header_.topicCount;
  const std::size_t s = header_.nameTableSize;
  const std::size_t m = header_.indexCount;
  std::vector<uint8_t> nameOffsets(2 * n);
  std::vector<uint8_t> names(s);
  std::vector<uint8_t> index(2 * m);
  if (const int e = source_->Read(format::NameOffsetsAt(), nameOffsets.data(), nameOffsets.size()))
    return e;
  if (const int e = source_->Read(format::NameTableAt(n), names.data(), names.size())) return e;
  if (const int e = source_->Read(format::IndexListAt(n, s), index.data(), index.size())) return e;
  index_.resize(m);
  for (std::size_t i = 0; i < m; ++i) index_[i] = Word(&index[2 * i]);
  return DecodeNames(nameOffsets, names);
}

int HelpFile::DecodeNames(const std::vector<uint8_t>& nameOffsets,
                          const std::vector<uint8_t>& names) {
  const std::size_t n = header_.topicCount;
  names_.assign(n, std::string());
  // Without a name table no topic has a name, whatever its offset says.
  if (names.empty()) return 0;
  for (std::size_t t = 0; t < n; ++t) {
    const uint16_t offset = Word(&nameOffsets[2 * t]);
    if (offset == format::kNoName) continue;
    if (offset >= names.size()) return kNotAHelpFile;
    const std::size_t length = static_cast<std::size_t>(format::NameLength(names[offset]));
    if (length > names.size() - offset - 1) return kNotAHelpFile;
    std::string& name = names_[t];
    name.resize(length);
    for (std::size_t k = 0; k < length; ++k) {
      name[k] = static_cast<char>(static_cast<uint8_t>(~names[offset + 1 + k]));
    }
  }
  return 0;
}

std::string HelpFile::Name(int topic) const {
  if (topic < 1 || static_cast<std::size_t>(topic) > names_.size()) return {};
  return names_[static_cast<std::size_t>(topic - 1)];
}

int HelpFile::ReadTopic(int topic, std::string& text) {
  if (!open() || topic < 1 || topic > header_.topicCount) return kNoSuchTopic;
  uint8_t entry[format::kLocationSize] = {};
  const uint64_t at = locationsAt_ + format::kLocationSize * static_cast<uint64_t>(topic - 1);
  if (const int error = source_->Read(at, entry, sizeof entry)) return kTopicReadError + error;
  const uint32_t offset = DoubleWord(entry);
  if (offset == format::kNoTopic) return kNoSuchTopic;
  const std::size_t packed = Word(entry + 4);
  if (packed > buffer_.size()) return kNotAHelpFile;

  const std::size_t start = buffer_.size() - packed;
  if (const int error = source_->Read(offset, buffer_.data() + start, packed)) {
    return kTopicReadError + error;
  }
  const std::optional<std::size_t> written = UnpackInPlace(buffer_, packed, header_.table);
  if (!written) return kNotAHelpFile;
  const std::size_t length = TextLength(std::span<const uint8_t>(buffer_.data(), *written));
  text.assign(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(length));
  return 0;
}

}  // namespace vk::help
