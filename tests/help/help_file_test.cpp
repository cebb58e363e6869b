// The help file reader on hand-made files: the layout's edge cases, and damaged files that must
// be refused or give a topic error.
#include "help/help_file.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "hand_made_file.h"
#include "help/help_unpack.h"

namespace vk::help {
namespace {

using test::HandMadeFile;
using test::MemorySource;
using test::Pack;
using test::StoredName;

constexpr int64_t kPlenty = int64_t{1} << 30;

// Codes of the hand-made table.
constexpr uint8_t kA = 0, kB = 1, kC = 2, kBlank = 5, kLineEnd = 6, kEnd = 7, kEscape = 15;

int OpenFile(HelpFile& file, const HandMadeFile& made, int64_t maxAvail = kPlenty) {
  return file.Open(MemorySource::Of(made.Bytes()), maxAvail);
}

// A file of two topics: "AB", and "C" on two lines.
HandMadeFile TwoTopics() {
  HandMadeFile made;
  made.topics = {Pack({kA, kB, kEnd, kC}), Pack({kC, kLineEnd, kC, kEnd})};
  return made;
}

TEST(HelpFile, ReadsTopicsNamesAndTheIndex) {
  HandMadeFile made = TwoTopics();
  made.names = StoredName("Eins");
  const std::vector<uint8_t> second = StoredName("Zwei");
  made.names.insert(made.names.end(), second.begin(), second.end());
  made.nameOffsets = {0, 5};
  made.index = {2, 1};
  HelpFile file;
  ASSERT_EQ(OpenFile(file, made), 0);
  EXPECT_EQ(file.header().topicCount, 2);
  EXPECT_EQ(file.header().bufferSize, 256);
  EXPECT_EQ(file.Name(1), "Eins");
  EXPECT_EQ(file.Name(2), "Zwei");
  EXPECT_EQ(file.indexList(), (std::vector<uint16_t>{2, 1}));
  std::string text;
  ASSERT_EQ(file.ReadTopic(2, text), 0);
  EXPECT_EQ(text, "C\rC");
  // The odd code count decodes one more character from the padding, after the end.
  ASSERT_EQ(file.ReadTopic(1, text), 0);
  EXPECT_EQ(text, "AB");
}

TEST(HelpFile, AnythingButOph1IsRefusedWhateverFollows) {
  for (const char* id : {"OPH0", "oph1", "HPO1", "\0PH1", "OPH "}) {
    HandMadeFile made = TwoTopics();
    made.identification = std::string(id, 4);
    HelpFile file;
    EXPECT_EQ(OpenFile(file, made), kNotAHelpFile) << id;
    EXPECT_FALSE(file.open());
  }
}

TEST(HelpFile, TheLengthByteOfANameIsItsInverseWithoutBitSeven) {
  HandMadeFile made = TwoTopics();
  // NOT 7A = 85, AND 7F = 5.
  made.names = {0x7A,
                static_cast<uint8_t>(~'H'),
                static_cast<uint8_t>(~'i'),
                static_cast<uint8_t>(~'l'),
                static_cast<uint8_t>(~'f'),
                static_cast<uint8_t>(~'e')};
  made.nameOffsets = {0, format::kNoName};
  HelpFile file;
  ASSERT_EQ(OpenFile(file, made), 0);
  EXPECT_EQ(file.Name(1), "Hilfe");
  EXPECT_EQ(file.Name(2), "");  // FFFF: no name
  EXPECT_EQ(file.Name(0), "");
  EXPECT_EQ(file.Name(3), "");
}

TEST(HelpFile, WithoutANameTableNoTopicHasAName) {
  HandMadeFile made = TwoTopics();
  made.nameOffsets = {0, 0};  // offsets into an empty table count for nothing
  HelpFile file;
  ASSERT_EQ(OpenFile(file, made), 0);
  EXPECT_EQ(file.Name(1), "");
}

TEST(HelpFile, TheEscapeCodeTakesTheLowThenTheHighHalfOfALiteralByte) {
  HandMadeFile made;
  made.topics = {Pack({kEscape, 1, 4, kEscape, 0xA, 0xF, kBlank, kEnd})};
  HelpFile file;
  ASSERT_EQ(OpenFile(file, made), 0);
  std::string text;
  ASSERT_EQ(file.ReadTopic(1, text), 0);
  EXPECT_EQ(text, "A\xFA ");
}

TEST(HelpFile, ACrossReferenceTargetBelow256DoesNotEndTheText) {
  HandMadeFile made;
  // 4, 2, 0, 5, "A", 5 and then "B": the target 2 holds a 0.
  made.topics = {
      Pack({kEscape, 4, 0, kEscape, 2, 0, kEnd, kEscape, 5, 0, kA, kEscape, 5, 0, kB, kEnd}),
      Pack({kA, kEnd})};
  HelpFile file;
  ASSERT_EQ(OpenFile(file, made), 0);
  std::string text;
  ASSERT_EQ(file.ReadTopic(1, text), 0);
  EXPECT_EQ(text, std::string("\x04\x02\x00\x05"
                              "A\x05"
                              "B",
                              7));
}

TEST(HelpFile, TopicsTheFileDoesNotHoldAreErrorsAndTheTextStays) {
  HandMadeFile made = TwoTopics();
  made.topics.push_back(std::nullopt);  // topic 3: FFFFFFFF
  HelpFile file;
  ASSERT_EQ(OpenFile(file, made), 0);
  std::string text = "vorher";
  EXPECT_EQ(file.ReadTopic(3, text), kNoSuchTopic);
  EXPECT_EQ(file.ReadTopic(4, text), kNoSuchTopic);  // above N
  EXPECT_EQ(file.ReadTopic(0, text), kNoSuchTopic);
  EXPECT_EQ(text, "vorher");
}

TEST(HelpFile, TablesAndTheBufferMustFitTheMemory) {
  const HandMadeFile made = TwoTopics();
  // 34 + 2 * 2 + 0 + 0 + 256 bytes.
  HelpFile file;
  EXPECT_EQ(OpenFile(file, made, 34 + 4 + 256 - 1), kNoMemory);
  EXPECT_EQ(OpenFile(file, made, 34 + 4 + 256), 0);
}

// Damaged files: each must be refused when opened or give an error for its topic, never read or
// write outside the file or the buffer.
TEST(HelpFile, DamagedFilesAreRefusedOrGiveTopicErrors) {
  struct Case {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> damage;
    int openError;   // 0: opens
    int topicError;  // of topic 1, when it opens
  };
  const HandMadeFile made = [] {
    HandMadeFile m = TwoTopics();
    m.names = StoredName("Eins");
    m.nameOffsets = {0, format::kNoName};
    m.index = {1};
    return m;
  }();
  const std::size_t locations = format::LocationsAt(2, made.names.size(), 1);
  const auto word = [](std::vector<uint8_t>& b, std::size_t at, uint16_t v) {
    HandMadeFile::Word(b, at, v);
  };
  const Case cases[] = {
      {"empty file", [](auto& b) { b.clear(); }, kShortRead, 0},
      {"header cut short", [](auto& b) { b.resize(20); }, kShortRead, 0},
      {"tables cut short", [&](auto& b) { b.resize(locations + 3); }, kShortRead, 0},
      {"N huge", [&](auto& b) { word(b, format::kTopicCountAt, 0xFFFF); }, kShortRead, 0},
      {"M huge", [&](auto& b) { word(b, format::kIndexCountAt, 0xFFFF); }, kShortRead, 0},
      {"S huge", [&](auto& b) { word(b, format::kNameTableSizeAt, 0xFFFF); }, kShortRead, 0},
      {"name offset past the table", [&](auto& b) { word(b, format::NameOffsetsAt(), 200); },
       kNotAHelpFile, 0},
      {"name running past the table",
       [&](auto& b) { b[format::NameTableAt(2)] = static_cast<uint8_t>(~100); }, kNotAHelpFile, 0},
      {"text offset past the end",
       [&](auto& b) { HandMadeFile::DoubleWord(b, locations, 0x7FFFFFF0); }, 0,
       kTopicReadError + kShortRead},
      {"text length past the end", [&](auto& b) { word(b, locations + 4, 255); }, 0,
       kTopicReadError + kShortRead},
      {"P larger than the buffer", [&](auto& b) { word(b, locations + 4, 300); }, 0, kNotAHelpFile},
      {"buffer of 0", [&](auto& b) { word(b, format::kBufferSizeAt, 0); }, 0, kNotAHelpFile},
      // A buffer just as large as the packed text leaves no room to unpack in place.
      {"buffer too small to unpack in place", [&](auto& b) { word(b, format::kBufferSizeAt, 2); },
       0, kNotAHelpFile},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes = made.Bytes();
    c.damage(bytes);
    HelpFile file;
    EXPECT_EQ(file.Open(MemorySource::Of(bytes), kPlenty), c.openError) << c.what;
    if (c.openError != 0) continue;
    std::string text = "vorher";
    EXPECT_EQ(file.ReadTopic(1, text), c.topicError) << c.what;
    EXPECT_EQ(text, "vorher") << c.what;
  }
}

TEST(UnpackInPlace, StopsBeforeOverwritingAPackedByteNotYetRead) {
  const UnpackTable table{'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h',
                          'i', 'j', 'k', 'l', 'm', 'n', 'o'};
  // Four plain codes in two packed bytes unpack to four bytes: they fit in place only with room
  // for the first packed byte, which is read to its end before anything overwrites it.
  for (std::size_t size = 2; size <= 5; ++size) {
    std::vector<uint8_t> buffer(size, 0);
    buffer[size - 2] = 0x10;  // codes 0, 1
    buffer[size - 1] = 0x32;  // codes 2, 3
    const std::optional<std::size_t> written = UnpackInPlace(buffer, 2, table);
    if (size < 4) {
      EXPECT_FALSE(written) << size;
      continue;
    }
    ASSERT_TRUE(written) << size;
    EXPECT_EQ(*written, 4u);
    EXPECT_EQ(std::string(buffer.begin(), buffer.begin() + 4), "abcd");
  }
  std::vector<uint8_t> small(1, 0);
  EXPECT_FALSE(UnpackInPlace(small, 2, table));  // the packed text does not fit at all
}

}  // namespace
}  // namespace vk::help
