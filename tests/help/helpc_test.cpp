// The help compiler: what it makes of its source texts, the round trip through the reader, and
// the sources it refuses.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "codepage/cp437.h"
#include "hand_made_file.h"
#include "help/help_file.h"
#include "help_rig.h"
#include "helpc/help_writer.h"
#include "helpc/source_text.h"

namespace vk::helpc {
namespace {

using namespace std::string_literals;
using help::HelpFile;
using help::test::MemorySource;

ParseResult Parse(std::string_view source, int maxWidth = kDefaultMaxWidth) {
  return ParseHelpSources({SourceFile{"quelle.txt", std::string(source)}}, maxWidth);
}

// Compiles, reads every topic back through the reader and compares it with the source.
void ExpectRoundTrip(const HelpSource& source) {
  const BuildResult built = BuildHelpFile(source);
  ASSERT_TRUE(built.ok()) << built.error;
  HelpFile file;
  ASSERT_EQ(file.Open(MemorySource::Of(built.bytes), int64_t{1} << 30), 0);
  const int n = source.topics.empty() ? 0 : source.topics.rbegin()->first;
  EXPECT_EQ(file.header().topicCount, n);
  EXPECT_EQ(file.indexList(), source.index);
  for (int t = 1; t <= n; ++t) {
    std::string text;
    const auto it = source.topics.find(t);
    if (it == source.topics.end()) {
      EXPECT_EQ(file.ReadTopic(t, text), help::kNoSuchTopic) << t;
      continue;
    }
    ASSERT_EQ(file.ReadTopic(t, text), 0) << t;
    EXPECT_EQ(text, it->second.text) << t;
    EXPECT_EQ(file.Name(t), it->second.name) << t;
  }
}

TEST(HelpCompiler, TurnsMarksIntoTheBytesOfTheHelpText) {
  const ParseResult parsed = Parse(
      "@# Kommentar\n"
      "@index 2 1\n"
      "@topic 1 Grüße\n"
      "{A:Titel} und {B:fett {C:blau}}\n"
      "{>2:weiter} {>Zweites} {>2} {>0:Index} {{x}\n"
      "@@ am Anfang\n"
      "\n"
      "\n"
      "@topic 2 Zweites\n"
      "Ende.\n");
  ASSERT_TRUE(parsed.ok()) << parsed.line << ": " << parsed.error;
  const HelpSource& source = parsed.source;
  ASSERT_EQ(source.topics.size(), 2u);
  const Topic& first = source.topics.at(1);
  EXPECT_EQ(first.name, "Grüße"_cp);
  EXPECT_EQ(first.text,
            "\x01Titel\x01 und \x02"
            "fett \x03"
            "blau\x03\x02\r"
            "\x04\x02\x00\x05weiter\x05 \x04\x02\x00\x05Zweites\x05 \x04\x02\x00\x05Zweites\x05 "
            "\x04\x00\x00\x05Index\x05 {x}\r@ am Anfang"s);
  EXPECT_EQ(first.lines, 3);         // the blank lines at the end are dropped
  EXPECT_EQ(first.longestLine, 32);  // weiter Zweites Zweites Index {x}
  EXPECT_EQ(source.index, (std::vector<uint16_t>{2, 1}));
  ExpectRoundTrip(source);
}

TEST(HelpCompiler, ACrossReferenceToTopic300IsStoredAs4_2C_1_5) {
  const ParseResult parsed = Parse("@topic 1 Start\n{>300:hin}\n@topic 300 Ziel\nda\n");
  ASSERT_TRUE(parsed.ok()) << parsed.error;
  EXPECT_EQ(parsed.source.topics.at(1).text, "\x04\x2C\x01\x05hin\x05");
  // Topics 2..299 do not exist.
  ExpectRoundTrip(parsed.source);
}

TEST(HelpCompiler, ChoosesTheFifteenMostFrequentCharactersAndTheSmallestInPlaceBuffer) {
  const ParseResult parsed = Parse("@topic 1 T\naaaaaabbbbbcccc dd\n@topic 2 U\nzzzzzzz\n");
  ASSERT_TRUE(parsed.ok()) << parsed.error;
  const auto table = ChooseUnpackTable(parsed.source);
  EXPECT_EQ(table[0], 'z');  // 7
  EXPECT_EQ(table[1], 'a');  // 6
  EXPECT_EQ(table[2], 'b');  // 5
  EXPECT_EQ(table[3], 'c');  // 4
  EXPECT_EQ(table[4], 0);    // the two ends, then the blank, d and T, U by their codes
  EXPECT_EQ(table[5], 'd');

  // Plain codes unpack twice as fast as they are read: the buffer must hold the written bytes
  // ahead of the packed ones. Escapes are read faster than they are written.
  EXPECT_EQ(InPlaceBufferSize({0, 0, 0, 0}), 4u);
  EXPECT_EQ(InPlaceBufferSize({15, 1, 4, 15, 1, 4}), 3u);

  // The buffer the file asks for is the smallest that works: one byte less fails a topic.
  BuildResult built = BuildHelpFile(parsed.source);
  ASSERT_TRUE(built.ok());
  HelpFile file;
  ASSERT_EQ(file.Open(MemorySource::Of(built.bytes), int64_t{1} << 30), 0);
  const uint16_t size = file.header().bufferSize;
  std::string text;
  EXPECT_EQ(file.ReadTopic(1, text), 0);
  EXPECT_EQ(file.ReadTopic(2, text), 0);
  help::test::HandMadeFile::Word(built.bytes, help::format::kBufferSizeAt,
                                 static_cast<uint16_t>(size - 1));
  ASSERT_EQ(file.Open(MemorySource::Of(built.bytes), int64_t{1} << 30), 0);
  EXPECT_TRUE(file.ReadTopic(1, text) != 0 || file.ReadTopic(2, text) != 0);
}

TEST(HelpCompiler, WritesTheHeaderFields) {
  const ParseResult parsed = Parse("@index 3\n@topic 3 Längster Name\neins\nzwei drei\n");
  ASSERT_TRUE(parsed.ok()) << parsed.error;
  const BuildResult built = BuildHelpFile(parsed.source);
  ASSERT_TRUE(built.ok());
  HelpFile file;
  ASSERT_EQ(file.Open(MemorySource::Of(built.bytes), int64_t{1} << 30), 0);
  EXPECT_EQ(file.header().topicCount, 3);
  EXPECT_EQ(file.header().indexCount, 1);
  EXPECT_EQ(file.header().nameTableSize, 14);
  EXPECT_EQ(file.header().longestName, 13);
  EXPECT_EQ(file.header().longestLine, 9);
  EXPECT_EQ(file.header().longestTopic, 2);
}

TEST(HelpCompiler, RefusesFaultySources) {
  const struct {
    const char* source;
    int line;
    const char* error;
  } cases[] = {
      {"Text\n@topic 1 A\n", 1, "text before the first @topic"},
      {"@topic 1 A\n@topic 1 B\n", 2, "defined twice"},
      {"@topic 1 A\n@topic 2 A\n", 2, "two topics have the name"},
      {"@topic 0 A\n", 1, "@topic needs a number"},
      {"@topic 65536 A\n", 1, "@topic needs a number"},
      {"@topic x A\n", 1, "@topic needs a number"},
      {"@index 2\n@topic 1 A\n", 1, "which does not exist"},
      {"@index 1\n@topic 1\n", 1, "which has no name"},
      {"@index eins\n", 1, "a topic number"},
      {"@thema 1\n", 1, "unknown directive @thema"},
      {"@topic 1 A\n{>2:weg}\n", 2, "does not exist: 2"},
      {"@topic 1 A\n{>Nirgends:weg}\n", 2, "does not exist: Nirgends"},
      {"@topic 1 A\n{>2}\n@topic 2\nx\n", 2, "to a topic without a name"},
      {"@topic 1 A\n{>1:}\n", 2, "without visible text"},
      {"@topic 1 A\n{>1:x\n", 2, "not closed on its line"},
      {"@topic 1 A\n{A:x\n", 2, "not closed on its line"},
      {"@topic 1 A\n{D:x}\n", 2, "an unknown mark"},
      {"@topic 1 A\n{A:{A:x}}\n", 2, "inside one of its own kind"},
      {"@topic 1 A\n{>1:{>1:x}}\n", 2, "inside another"},
      {"@topic 1 A\n{A:{B:{C:{>1:{A:x}}}}}\n", 2, "more than four deep"},
      {"@topic 1 A\na\tb\n", 2, "a control character"},
      {"@topic 1 A\n☺\n", 2, "a control byte"},
      {"@topic 1 A\n€\n", 2, "does not have"},
      {"@topic 1 A\n\xC3\n", 2, "invalid UTF-8"},
      {"@topic 1 A\n1234567890123456789012345678901234567890123456789012345678901234567890x\n", 2,
       "a line of 71 characters"},
      {"@topic 1 123456789012345678901234567890123456789012345678901234567890\n", 1,
       "a name of more than 58"},
  };
  for (const auto& c : cases) {
    const ParseResult parsed = Parse(c.source);
    EXPECT_FALSE(parsed.ok()) << c.source;
    EXPECT_NE(parsed.error.find(c.error), std::string::npos)
        << c.source << " gave " << parsed.error;
    EXPECT_EQ(parsed.line, c.line) << c.source;
    EXPECT_EQ(parsed.file, "quelle.txt");
  }
  // Seventy characters fit, in marks too.
  EXPECT_TRUE(Parse("@topic 1 A\n{B:" + std::string(70, 'x') + "}\n").ok());
}

TEST(HelpCompiler, TopicsMaySpreadOverSeveralFiles) {
  const ParseResult parsed =
      ParseHelpSources({SourceFile{"a.txt", "@index 2 1\n@topic 1 Eins\n{>Zwei}\n"},
                        SourceFile{"b.txt", "@topic 2 Zwei\n{>1:zurück}\n"}});
  ASSERT_TRUE(parsed.ok()) << parsed.error;
  ExpectRoundTrip(parsed.source);
}

}  // namespace
}  // namespace vk::helpc
