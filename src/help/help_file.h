// The help file reader: opens a help file, checks its identification, keeps its names and its
// index list for as long as it is open, and reads and unpacks one topic at a time into the
// topic buffer. Every offset, length and name is checked against the file and the buffer before
// it is used, so that any file, however damaged, is refused or gives a topic error.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "help/help_source.h"
#include "help/help_unpack.h"

namespace vk::help {

// Errors of the reader; the header's read errors are the operating system's codes.
constexpr int kNotAHelpFile = 8220;     // no "OPH1", or tables and texts that do not hold
constexpr int kNoMemory = 8;            // the tables and the topic buffer do not fit
constexpr int kNoSuchTopic = 18221;     // a topic above N, or one the file does not hold
constexpr int kTopicReadError = 10000;  // + the operating system's code
constexpr uint16_t kIndexTopic = 0;

struct HelpHeader {
  uint16_t topicCount = 0;  // N
  uint16_t bufferSize = 0;
  uint16_t indexCount = 0;     // M
  uint16_t nameTableSize = 0;  // S
  uint8_t longestName = 0;
  uint8_t longestLine = 0;
  uint16_t longestTopic = 0;
  UnpackTable table{};
};

class HelpFile {
 public:
  HelpFile() = default;
  HelpFile(const HelpFile&) = delete;
  HelpFile& operator=(const HelpFile&) = delete;

  // Reads the header and the tables from the source; `maxAvail` is the memory the tables and
  // the topic buffer may take. 0, or the error that refuses the file.
  int Open(std::unique_ptr<HelpSource> source, int64_t maxAvail);
  bool open() const { return source_ != nullptr; }

  const HelpHeader& header() const { return header_; }
  // The topic numbers in the order the index shows them.
  const std::vector<uint16_t>& indexList() const { return index_; }
  // The name of topic 1..N; empty for a topic without one and for any other number.
  std::string Name(int topic) const;

  // Reads and unpacks topic 1..N: 0 and its text up to its first 0, or the error (the text is
  // then left as it was).
  int ReadTopic(int topic, std::string& text);

 private:
  int ReadTables();
  int DecodeNames(const std::vector<uint8_t>& nameOffsets, const std::vector<uint8_t>& names);

  std::unique_ptr<HelpSource> source_;
  HelpHeader header_;
  std::vector<std::string> names_;  // topic t at t - 1
  std::vector<uint16_t> index_;
  uint64_t locationsAt_ = 0;
  std::vector<uint8_t> buffer_;
};

}  // namespace vk::help
