// Find-first/next: patterns, attribute masks, order, errors, and searches that delete as they
// go.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <set>

#include <unistd.h>

#include "dos/host_tree.h"
#include "pc/dos/dir_cache.h"

namespace vk::dos::test {
namespace {

using ::testing::ElementsAre;
using Names = std::vector<std::string>;

class FindTest : public ::testing::Test {
 protected:
  FindTest() {
    tree.File("ABC.BAK", "12345");
    tree.File("A.BAK");
    tree.File("B.BAK", "", 0444);  // read-only
    tree.File("X.B1K");
    tree.File("X.BAC");
    tree.File("NOEXT");
    tree.File(".hidden.bak");
    tree.Fifo("PIPE.BAK");
    tree.Symlink("LINK.BAK", "ABC.BAK");
    tree.Dir("SUB");
    tree.Dir("OLD.BAK");
    tree.File("SUB/IN.BAK");
  }
  HostTree tree;
};

TEST_F(FindTest, PatternsAndMasks) {
  Dos dos(ConfigOn(tree));
  struct Case {
    const char* pattern;
    uint8_t mask;
    Names names;
  };
  const Case cases[] = {
      {"C:\\*.BAK",
       0x3F,
       {"A.BAK", "ABC.BAK", "B.BAK", "HIDDEN~1.BAK", "LINK.BAK", "OLD.BAK", "PIPE.BAK"}},
      {"C:\\*.BAK", 0x00, {"A.BAK", "ABC.BAK", "B.BAK", "LINK.BAK"}},
      {"C:\\*.BAK", 0x10, {"A.BAK", "ABC.BAK", "B.BAK", "LINK.BAK", "OLD.BAK"}},
      {"C:\\*.BAK", 0x02, {"A.BAK", "ABC.BAK", "B.BAK", "HIDDEN~1.BAK", "LINK.BAK"}},
      {"C:\\*.BAK", 0x04, {"A.BAK", "ABC.BAK", "B.BAK", "LINK.BAK", "PIPE.BAK"}},
      {"C:\\A*.BAK", 0x3F, {"A.BAK", "ABC.BAK"}},
      {"C:\\*.B?K",
       0x3F,
       {"A.BAK", "ABC.BAK", "B.BAK", "HIDDEN~1.BAK", "LINK.BAK", "OLD.BAK", "PIPE.BAK", "X.B1K"}},
      {"C:\\*.", 0x10, {"NOEXT", "SUB"}},
      {"C:\\*.", 0x3F, {"NOEXT", "SUB"}},
      {"C:\\*.*",
       0x10,
       {"A.BAK", "ABC.BAK", "B.BAK", "LINK.BAK", "NOEXT", "OLD.BAK", "SUB", "X.B1K", "X.BAC"}},
      {"C:\\*.*",
       0x3F,
       {"A.BAK", "ABC.BAK", "B.BAK", "HIDDEN~1.BAK", "LINK.BAK", "NOEXT", "OLD.BAK", "PIPE.BAK",
        "SUB", "X.B1K", "X.BAC"}},
      {"C:\\*.*", 0x08, {}},  // volume labels do not exist here
      {"C:\\SUB\\*.*", 0x10, {".", "..", "IN.BAK"}},
      {"C:\\SUB\\*.*", 0x00, {"IN.BAK"}},
      {"C:\\SUB\\*.BAK", 0x3F, {"IN.BAK"}},
      {"C:\\abc.bak", 0x00, {"ABC.BAK"}},
      {"C:\\NOEXT.", 0x00, {"NOEXT"}},
      {"C:\\A.BAK.", 0x3F, {}},  // no DOS name has a dot after its extension
      {"C:\\*.BAK.", 0x3F, {}},
      {"C:\\A.BAK.BAK", 0x3F, {}},
      {"C:\\*.*.", 0x3F, {}},
      {"C:\\SUB", 0x00, {}},
      {"C:\\.HIDDEN.BAK", 0x3F, {}},
      {"\\SUB\\IN.BAK", 0x00, {"IN.BAK"}},
      {"SUB\\..\\A.BAK", 0x00, {"A.BAK"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Find(dos, c.pattern, c.mask), c.names) << c.pattern << " mask " << int(c.mask);
  }
}

TEST_F(FindTest, RecordsCarryAttributesSizeAndTime) {
  Dos dos(ConfigOn(tree));
  EXPECT_THAT(
      Find(dos, "C:\\*.*", attr::kAll, true),
      ElementsAre("A.BAK 20", "ABC.BAK 20", "B.BAK 21", "HIDDEN~1.BAK 22", "LINK.BAK 00",
                  "NOEXT 20", "OLD.BAK 10", "PIPE.BAK 04", "SUB 10", "X.B1K 20", "X.BAC 20"));
  FindRecord record;
  ASSERT_TRUE(dos.FindFirst("C:\\ABC.BAK", 0, record));
  EXPECT_EQ(record.size, 5u);
  ASSERT_TRUE(dos.FindFirst("C:\\LINK.BAK", 0, record));
  EXPECT_EQ(record.size, 7u);  // the link's own size: "ABC.BAK"
  ASSERT_TRUE(dos.FindFirst("C:\\SUB", attr::kDirectory, record));
  EXPECT_EQ(record.size, 0u);
  const time_t now = ::time(nullptr);
  struct tm local {};
  localtime_r(&now, &local);
  const UnpackedStamp stamp = UnpackStamp(record.date, record.time);
  EXPECT_EQ(stamp.year, local.tm_year + 1900);
  EXPECT_EQ(stamp.month, local.tm_mon + 1);
}

TEST_F(FindTest, ErrorsEndTheSearch) {
  Dos dos(ConfigOn(tree));
  struct Case {
    const char* pattern;
    int error;
  };
  const Case cases[] = {
      {"C:\\*.XYZ", kFileNotFound},        {"C:\\NOSUCH\\*.*", kPathNotFound},
      {"C:\\ABC.BAK\\*.*", kPathNotFound}, {"C:\\LINK.BAK\\*.*", kPathNotFound},
      {"Q:\\*.*", kInvalidDrive},          {"A:\\*.*", kNotReady},
      {"C:\\SUB\\\\*.*", kPathNotFound},   {"C:\\..\\*.*", kPathNotFound},
  };
  for (const Case& c : cases) {
    FindRecord record;
    EXPECT_FALSE(dos.FindFirst(c.pattern, attr::kAll, record)) << c.pattern;
    EXPECT_EQ(dos.TakeError(), c.error) << c.pattern;
    EXPECT_FALSE(dos.FindNext(record)) << c.pattern;
    EXPECT_EQ(dos.TakeError(), kNoMoreFiles) << c.pattern;
  }
  FindRecord record;
  ASSERT_TRUE(dos.FindFirst("C:\\NOEXT", 0, record));
  EXPECT_EQ(dos.LastError(), kOk);
  EXPECT_FALSE(dos.FindNext(record));
  EXPECT_EQ(dos.TakeError(), kNoMoreFiles);
}

// Find-first matches aliases as DOS does; the search for a rule's files matches an alias with
// wildcards only where its host name matches too.
TEST(Find, AliasesMatchARulesWildcardsOnlyByTheirHostNames) {
  HostTree tree;
  for (const char* host : {"page.tmpl", "photo.bakery", "data.tmp_keep", "report.docx.bak",
                           "my file.bak", "notes.backup", "dup.bak", "DUP.BAK", ".hidden.bak",
                           "Mixed.Tmp", "a.b.tmp", "longer name.t"}) {
    tree.File(host);
  }
  Dos dos(ConfigOn(tree));
  struct Case {
    const char* pattern;
    Names dos;   // FindFirst
    Names rule;  // FindFirstMatchingHost
  };
  const Case cases[] = {
      {"C:\\*.TMP", {"A~1.TMP", "DATA~1.TMP", "MIXED.TMP", "PAGE~1.TMP"}, {"A~1.TMP", "MIXED.TMP"}},
      {"C:\\*.BAK",
       {"DUP.BAK", "DUP~1.BAK", "HIDDEN~1.BAK", "MYFILE~1.BAK", "PHOTO~1.BAK", "REPORT~1.BAK"},
       {"DUP.BAK", "DUP~1.BAK", "HIDDEN~1.BAK", "MYFILE~1.BAK", "REPORT~1.BAK"}},
      {"C:\\*.BA?",
       {"DUP.BAK", "DUP~1.BAK", "HIDDEN~1.BAK", "MYFILE~1.BAK", "NOTES~1.BAC", "PHOTO~1.BAK",
        "REPORT~1.BAK"},
       {"DUP.BAK", "DUP~1.BAK", "HIDDEN~1.BAK", "MYFILE~1.BAK", "REPORT~1.BAK"}},
      {"C:\\*.T", {"LONGER~1.T"}, {"LONGER~1.T"}},
      {"C:\\*.T*",
       {"A~1.TMP", "DATA~1.TMP", "LONGER~1.T", "MIXED.TMP", "PAGE~1.TMP"},
       {"A~1.TMP", "DATA~1.TMP", "LONGER~1.T", "MIXED.TMP", "PAGE~1.TMP"}},
      // The name is what stands before the host name's last dot, a `*` taking the rest of it.
      {"C:\\REPORT*.BAK", {"REPORT~1.BAK"}, {"REPORT~1.BAK"}},
      {"C:\\MY*.BAK", {"MYFILE~1.BAK"}, {"MYFILE~1.BAK"}},
      {"C:\\MYFILE*.BAK", {"MYFILE~1.BAK"}, {}},
      {"C:\\D?P*.BAK", {"DUP.BAK", "DUP~1.BAK"}, {"DUP.BAK", "DUP~1.BAK"}},
      {"C:\\PAGE??.T??", {"PAGE~1.TMP"}, {}},
      {"C:\\PAGE~?.TMP", {"PAGE~1.TMP"}, {}},
      // A pattern that names an alias exactly finds it.
      {"C:\\PAGE~1.TMP", {"PAGE~1.TMP"}, {"PAGE~1.TMP"}},
      {"C:\\photo~1.bak", {"PHOTO~1.BAK"}, {"PHOTO~1.BAK"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Find(dos, c.pattern), c.dos) << c.pattern;
    Names rule;
    FindRecord record;
    for (bool more = dos.FindFirstMatchingHost(c.pattern, attr::kAll, record); more;
         more = dos.FindNext(record)) {
      rule.push_back(record.name);
    }
    EXPECT_EQ(rule, c.rule) << c.pattern;
  }
}

// A numbered name, put together by appending: GCC 12 in a Release build warns falsely about a
// literal put in front of a number.
std::string Numbered(std::string_view prefix, int i, std::string_view suffix) {
  std::string name(prefix);
  name += std::to_string(i);
  name += suffix;
  return name;
}

TEST(Find, SearchThatDeletesAsItGoesSeesEveryEntryOnce) {
  HostTree tree;
  for (int i = 0; i < 300; ++i) tree.File(Numbered("long name ", i, ".bak"));
  for (int i = 0; i < 300; ++i) tree.File(Numbered("F", i, ".BAK"));
  Dos dos(ConfigOn(tree));
  std::set<std::string> seen;
  FindRecord record;
  for (bool more = dos.FindFirst("C:\\*.BAK", 0, record); more; more = dos.FindNext(record)) {
    EXPECT_TRUE(seen.insert(record.name).second) << record.name;
    ASSERT_TRUE(dos.Delete("C:\\" + record.name)) << record.name << " " << dos.LastError();
    // A new file made meanwhile sorts before the search's place and is not handed out.
    if (seen.size() == 100) dos.Close(dos.Create("C:\\ANEW.BAK"));
  }
  EXPECT_EQ(seen.size(), 600u);
  EXPECT_EQ(seen.count("ANEW.BAK"), 0u);
  EXPECT_THAT(Find(dos, "C:\\*.*"), ElementsAre("ANEW.BAK"));
}

TEST(Find, DeletingEveryFileOfAHugeDirectoryIsNotQuadratic) {
  HostTree tree;
  constexpr int kFiles = 50000;
  for (int i = 0; i < kFiles; ++i) tree.File("file number " + std::to_string(i) + ".tmp");
  Dos dos(ConfigOn(tree));
  const auto start = std::chrono::steady_clock::now();
  int deleted = 0;
  FindRecord record;
  for (bool more = dos.FindFirst("C:\\*.TMP", attr::kAll, record); more;
       more = dos.FindNext(record)) {
    uint8_t attributes = 0;
    ASSERT_TRUE(dos.GetAttributes("C:\\" + record.name, attributes));
    ASSERT_TRUE(dos.Delete("C:\\" + record.name));
    ASSERT_FALSE(dos.GetAttributes("C:\\" + record.name, attributes));
    ++deleted;
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_EQ(deleted, kFiles);
  EXPECT_LT(seconds, 20.0);  // a listing read per file would take many minutes
}

TEST(Find, ExternalChangesShowOnTheNextFindFirst) {
  HostTree tree;
  tree.File("ONE.TXT");
  ManualClock clock;
  Config config = ConfigOn(tree);
  config.clock = &clock;
  Dos dos(std::move(config));
  EXPECT_THAT(Find(dos, "C:\\*.TXT"), ElementsAre("ONE.TXT"));
  LetClockTick();
  tree.File("TWO.TXT");
  tree.Remove("ONE.TXT");
  EXPECT_THAT(Find(dos, "C:\\*.TXT"), ElementsAre("TWO.TXT"));
  // A name missing from the listing makes a lookup read a changed directory again, once the
  // last look at the directory is more than a moment ago.
  tree.File("THREE.TXT");
  clock.Advance(DirCache::kTrustMs);
  uint8_t attributes = 0;
  EXPECT_TRUE(dos.GetAttributes("C:\\THREE.TXT", attributes));
}

// A directory read a moment after it changed may change again within the same tick of the file
// times: a file made right after the listing is still found, by find and by name.
TEST(Find, ChangesInTheTickOfTheListingAreNotMissed) {
  HostTree tree;
  tree.File("ONE.TXT");
  Dos dos(ConfigOn(tree));
  EXPECT_THAT(Find(dos, "C:\\*.TXT"), ElementsAre("ONE.TXT"));
  tree.File("TWO.TXT");
  uint8_t attributes = 0;
  EXPECT_TRUE(dos.GetAttributes("C:\\TWO.TXT", attributes));
  tree.File("THREE.TXT");
  EXPECT_THAT(Find(dos, "C:\\*.TXT"), ElementsAre("ONE.TXT", "THREE.TXT", "TWO.TXT"));
}

}  // namespace
}  // namespace vk::dos::test
