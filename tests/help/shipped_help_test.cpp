// The help file the build puts beside the program: made from the sources in data/help, holding
// every topic the program asks for, each reachable from the index.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "hand_made_file.h"
#include "help/help_file.h"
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

}  // namespace
}  // namespace vk::help
