// Damaged help files in their thousands: a valid file mutated at random (with a fixed seed, so
// that a failure can be repeated) must be refused or read without ever leaving its buffers. Run
// this under -fsanitize=address,undefined to see a stray read or write.
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "hand_made_file.h"
#include "help/help_file.h"
#include "help/help_window.h"
#include "help/topic_layout.h"
#include "help_rig.h"
#include "screen/colors.h"

namespace vk::help {
namespace {

constexpr int kCases = 4000;

// A file with names, an index, cross references, attributes, escapes and a missing topic.
std::vector<uint8_t> Seed() {
  const std::string bytes = test::CompiledHelp(
      "@index 3 1 2\n"
      "@topic 1 Eins\n{A:Über} {>2:zwei} und {>300:weit} {B:{C:tief}}\nÄÖÜ äöü ß ½ ░▒▓\n\n"
      "@topic 2 Zwei\n{>1}\n"
      "@topic 3 Drei\n" +
      std::string(40, 'x') +
      "\n{>0:Index}\n"
      "@topic 300\nweit weg\n");
  return {bytes.begin(), bytes.end()};
}

void Mutate(std::vector<uint8_t>& bytes, std::mt19937& random) {
  auto pick = [&](std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
  };
  auto byte = [&] { return static_cast<uint8_t>(pick(256)); };
  // Values that make tables and lengths go wrong.
  static constexpr uint16_t kWords[] = {0,     1,      2,      0x7F,   0x80,  0xFF,
                                        0x100, 0x7FFF, 0x8000, 0xFFFE, 0xFFFF};
  const int mutations = 1 + static_cast<int>(pick(4));
  for (int k = 0; k < mutations && !bytes.empty(); ++k) {
    switch (pick(6)) {
      case 0:  // flip a byte anywhere
        bytes[pick(bytes.size())] = byte();
        break;
      case 1:  // a header field or a table word set to an edge value
      {
        const std::size_t at = 4 + 2 * pick(std::min<std::size_t>(bytes.size() / 2, 60));
        if (at + 1 < bytes.size())
          test::HandMadeFile::Word(bytes, at, kWords[pick(std::size(kWords))]);
        break;
      }
      case 2:  // cut the file
        bytes.resize(pick(bytes.size() + 1));
        break;
      case 3:  // junk appended
        for (std::size_t n = pick(64); n > 0; --n) bytes.push_back(byte());
        break;
      case 4:  // a run of bytes in the packed texts
      {
        const std::size_t at = pick(bytes.size());
        for (std::size_t n = pick(16); n > 0 && at + n < bytes.size(); --n) bytes[at + n] = byte();
        break;
      }
      default:  // bits flipped in the header
        if (bytes.size() >= format::kHeaderSize)
          bytes[4 + pick(30)] ^= static_cast<uint8_t>(1u << pick(8));
        break;
    }
  }
}

TEST(HelpFuzz, MutatedFilesAreRefusedOrReadWithinTheirBuffers) {
  const std::vector<uint8_t> seed = Seed();
  std::mt19937 random(20260511);
  int opened = 0, topicsRead = 0;
  for (int n = 0; n < kCases; ++n) {
    std::vector<uint8_t> bytes = seed;
    Mutate(bytes, random);
    HelpFile file;
    if (file.Open(test::MemorySource::Of(bytes), int64_t{1} << 24) != 0) continue;
    ++opened;
    const int count = file.header().topicCount;
    std::vector<std::string> names;
    for (uint16_t t : file.indexList()) names.push_back(file.Name(t));
    const TopicLayout index =
        LayOutTopic(IndexText(file.indexList(), names, file.header().longestName + 2));
    EXPECT_EQ(index.LineCount(), std::max<int>(1, static_cast<int>(file.indexList().size())));
    for (int t = 0; t <= std::min(count, 400) + 1; ++t) {
      std::string text;
      if (file.ReadTopic(t, text) != 0) continue;
      ++topicsRead;
      const TopicLayout layout = LayOutTopic(text);
      for (int line = 0; line < layout.LineCount(); ++line)
        EXPECT_LE(layout.OffsetAt(line, layout.LineLength(line) + 5), text.size());
      ExportedText(text);
    }
  }
  // The mutations leave enough files readable to exercise the topic reader.
  EXPECT_GT(opened, kCases / 10);
  EXPECT_GT(topicsRead, kCases / 10);
}

// Fewer of them through the whole help window, read from the disk through DOS: every topic, the
// index and the cross references of each are shown.
TEST(HelpFuzz, MutatedFilesInTheHelpWindow) {
  const std::vector<uint8_t> seed = Seed();
  std::mt19937 random(11);
  test::HelpRig rig;
  int shown = 0;
  for (int n = 0; n < kCases / 10; ++n) {
    std::vector<uint8_t> bytes = seed;
    Mutate(bytes, random);
    rig.Install(std::string(bytes.begin(), bytes.end()));
    HelpWindow window(rig.kit, "C:\\VESKARO.HLP", tk::Rect{5, 5, 76, 21},
                      screen::SchemeColors(screen::kSchemeHelp), nullptr);
    if (window.status() != 0) continue;
    for (int t = 0; t <= std::min<int>(window.file().header().topicCount, 400) + 1; ++t) {
      if (window.ShowTopic(t) == 0) ++shown;
      const std::vector<CrossRef> refs = window.layout().crossRefs;  // the layout changes
      for (const CrossRef& ref : refs) window.ShowTopic(ref.target);
    }
  }
  EXPECT_GT(shown, kCases / 10);
}

// The layout and the export take any bytes at all, cross references cut short included.
TEST(HelpFuzz, RandomTextsLayOutAndExport) {
  std::mt19937 random(7);
  for (int n = 0; n < kCases; ++n) {
    std::string text(std::uniform_int_distribution<int>(0, 40)(random), '\0');
    for (char& c : text) c = static_cast<char>(std::uniform_int_distribution<int>(1, 15)(random));
    const TopicLayout layout = LayOutTopic(text);
    for (const CrossRef& ref : layout.crossRefs) {
      ASSERT_LT(ref.line, layout.LineCount());
      ASSERT_LT(ref.col, layout.LineLength(ref.line));
    }
    ExportedText(text);
  }
}

}  // namespace
}  // namespace vk::help
