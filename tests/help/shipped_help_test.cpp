// The help file the build puts beside the program: made from the sources in data/help, holding
// every topic the program asks for, each reachable from the index, written as the program
// writes its own texts.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "codepage/cp437.h"
#include "hand_made_file.h"
#include "help/help_file.h"
#include "help/help_format.h"
#include "help/topic_layout.h"
#include "helpc/help_writer.h"
#include "helpc/source_text.h"

namespace vk::help {
namespace {

std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

helpc::HelpSource ShippedSource() {
  std::vector<std::filesystem::path> paths;
  for (const auto& entry : std::filesystem::directory_iterator(VK_HELP_SOURCES))
    if (entry.path().extension() == ".txt") paths.push_back(entry.path());
  std::sort(paths.begin(), paths.end());
  std::vector<helpc::SourceFile> files;
  for (const auto& path : paths) files.push_back({path.string(), ReadAll(path)});
  const helpc::ParseResult parsed = helpc::ParseHelpSources(files);
  EXPECT_TRUE(parsed.ok()) << parsed.file << ":" << parsed.line << ": " << parsed.error;
  return parsed.source;
}

std::string BuiltHelpFile() {
  const char* dir = std::getenv("VK_BUILD_DIR");
  const std::string path = std::string(dir != nullptr ? dir : ".") + "/VESKARO.HLP";
  EXPECT_TRUE(std::filesystem::exists(path)) << path << " is missing (build 'helpfile')";
  return ReadAll(path);
}

TEST(ShippedHelp, IsTheCompiledSourceAndReadsBackTopicForTopic) {
  const helpc::HelpSource source = ShippedSource();
  const helpc::BuildResult built = helpc::BuildHelpFile(source);
  ASSERT_TRUE(built.ok()) << built.error;
  const std::string file = BuiltHelpFile();
  EXPECT_TRUE(file == std::string(built.bytes.begin(), built.bytes.end()))
      << "VESKARO.HLP is not what its sources compile to";

  HelpFile help;
  ASSERT_EQ(help.Open(test::MemorySource::Of({file.begin(), file.end()}), int64_t{1} << 30), 0);
  for (const auto& [number, topic] : source.topics) {
    std::string text;
    ASSERT_EQ(help.ReadTopic(number, text), 0) << number;
    EXPECT_EQ(text, topic.text) << number;
    EXPECT_EQ(help.Name(number), topic.name) << number;
  }
}

TEST(ShippedHelp, HoldsEveryTopicTheProgramAsksForEachReachableFromTheIndex) {
  const helpc::HelpSource source = ShippedSource();
  // The main menu's items, the setup dialog (10), the information windows (21), delete and
  // search runs (22, 23), the viewer (24), the unattended mode (25), the setup file (26).
  for (int topic : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 21, 22, 23, 24, 25, 26}) {
    ASSERT_TRUE(source.topics.contains(topic)) << topic;
    EXPECT_FALSE(source.topics.at(topic).name.empty()) << topic;
  }
  // Every topic is in the index or reached from it through cross references.
  std::set<int> reached;
  std::vector<int> next(source.index.begin(), source.index.end());
  while (!next.empty()) {
    const int topic = next.back();
    next.pop_back();
    if (topic == kIndexTopic || !reached.insert(topic).second) continue;
    for (const CrossRef& ref : LayOutTopic(source.topics.at(topic).text).crossRefs)
      next.push_back(ref.target);
  }
  for (const auto& [number, topic] : source.topics) EXPECT_TRUE(reached.contains(number)) << number;
  // And every topic leads somewhere else.
  for (const auto& [number, topic] : source.topics)
    EXPECT_FALSE(LayOutTopic(topic.text).crossRefs.empty()) << number;
}

// Where a text breaks a rule: the topic and a few characters around the place.
std::string Around(int topic, const std::string& text, std::size_t at) {
  const std::size_t from = at < 20 ? 0 : at - 20;
  return "topic " + std::to_string(topic) + ": ..." +
         codepage::Utf8FromCp437(text.substr(from, 40)) + "...";
}

TEST(ShippedHelp, QuotesEveryTextOfTheProgramAsTheProgramDoes) {
  // A text the program shows stands in attribute 3 and between « and », so that it stands out
  // from the sentence around it also without colour: on a monochrome screen and in an export.
  const char kOpen = "«"_cp[0];
  const char kClose = "»"_cp[0];
  for (const auto& [number, topic] : ShippedSource().topics) {
    const std::string& text = topic.text;
    bool inside = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text[i] == static_cast<char>(format::kCrossReference)) i += 2;  // its target
      if (i >= text.size() || text[i] != static_cast<char>(format::kAttribute3)) continue;
      inside = !inside;
      if (inside) {
        EXPECT_TRUE(i > 0 && text[i - 1] == kOpen) << Around(number, text, i);
      } else {
        EXPECT_TRUE(i + 1 < text.size() && text[i + 1] == kClose) << Around(number, text, i);
      }
    }
  }
}

TEST(ShippedHelp, WritesSsOnlyBeforeAVowelAsItsTimeDid) {
  // Before 1996 "ss" stood only between vowels (müssen, Verzeichnisse); at the end of a word and
  // before a consonant it was ß: daß, muß, paßt, läßt, mißlingt, Schluß. Words beginning with
  // "aus" join two words (ausschließlich) and keep their ss.
  const std::string vowels = "aeiouyäöüAEIOUYÄÖÜ"_cp;
  for (const auto& [number, topic] : ShippedSource().topics) {
    for (const std::string& text : {topic.name, topic.text}) {
      for (std::size_t at = text.find("ss"); at != std::string::npos;
           at = text.find("ss", at + 1)) {
        const char next = at + 2 < text.size() ? text[at + 2] : ' ';
        if (vowels.find(next) != std::string::npos) continue;
        if (at >= 2 && (text.compare(at - 2, 2, "au") == 0 || text.compare(at - 2, 2, "Au") == 0))
          continue;
        ADD_FAILURE() << "ss where its time wrote ß, " << Around(number, text, at);
      }
    }
  }
}

}  // namespace
}  // namespace vk::help
