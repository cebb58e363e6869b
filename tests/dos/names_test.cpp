// How host names look to DOS in a real directory: plain 8.3 names, aliases, their order and
// stability, and paths that lead back to exactly the entry they came from.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "codepage/cp437.h"
#include "dos/host_tree.h"

namespace vk::dos::test {
namespace {

using ::testing::ElementsAre;

TEST(Names, LongNamesGetAliasesAndResolveBackExactly) {
  HostTree tree;
  const char* hosts[] = {"report.docx.bak", "notes.backup", "my file.bak", "plain.bak",
                         "Mixed.Bak",       "dup.bak",      "DUP.BAK"};
  for (const char* host : hosts) tree.File(host, host);
  Dos dos(ConfigOn(tree));
  EXPECT_EQ(Find(dos, "C:\\*.*"),
            (std::vector<std::string>{"DUP.BAK", "DUP~1.BAK", "MIXED.BAK", "MYFILE~1.BAK",
                                      "NOTES~1.BAC", "PLAIN.BAK", "REPORT~1.BAK"}));
  struct Case {
    const char* dos;
    const char* host;
  };
  const Case cases[] = {{"C:\\REPORT~1.BAK", "report.docx.bak"},
                        {"C:\\notes~1.bac", "notes.backup"},
                        {"C:\\MYFILE~1.BAK", "my file.bak"},
                        {"C:\\mixed.bak", "Mixed.Bak"},
                        {"C:\\DUP.BAK", "DUP.BAK"},
                        {"C:\\DUP~1.BAK", "dup.bak"}};
  for (const Case& c : cases) {
    EXPECT_EQ(dos.HostPath(c.dos), tree.Path(c.host)) << c.dos;
    const int handle = dos.Open(c.dos, Access::kRead);
    ASSERT_GE(handle, 0) << c.dos;
    char buffer[64] = {};
    EXPECT_EQ(dos.Read(handle, buffer, sizeof buffer), static_cast<int64_t>(strlen(c.host)));
    EXPECT_STREQ(buffer, c.host);
    dos.Close(handle);
  }
  // The long host name itself is never taken for the entry.
  for (const char* longName : {"C:\\report.docx.bak", "C:\\my file.bak", "C:\\REPORT.DOC"}) {
    uint8_t attributes = 0;
    EXPECT_FALSE(dos.GetAttributes(longName, attributes)) << longName;
    EXPECT_EQ(dos.TakeError(), kFileNotFound) << longName;
    EXPECT_FALSE(dos.Delete(longName));
  }
  for (const char* host : hosts) EXPECT_TRUE(tree.Exists(host)) << host;
}

// No DOS file can carry a device name: such host files get aliases, which lead to exactly them,
// while the device names themselves still lead to the devices.
TEST(Names, HostFilesNamedLikeDevicesGetAliases) {
  HostTree tree;
  const char* hosts[] = {"nul.bak", "LPT1.BAK", "prn.tmp", "lpt2", "Lpt3.Xyz"};
  for (const char* host : hosts) tree.File(host, host);
  tree.File("nulx.bak", "nulx.bak");  // a name that only starts like one is a name
  Dos dos(ConfigOn(tree));
  EXPECT_THAT(Find(dos, "C:\\*.*"), ElementsAre("LPT1~1.BAK", "LPT2~1", "LPT3~1.XYZ", "NULX.BAK",
                                                "NUL~1.BAK", "PRN~1.TMP"));
  // Written to, looked at or deleted by a device name, no file is touched.
  for (const char* device : {"C:\\NUL.BAK", "C:\\nul", "C:\\LPT1.BAK", "C:\\PRN.TMP"}) {
    uint8_t attributes = 0xFF;
    EXPECT_TRUE(dos.GetAttributes(device, attributes)) << device;
    EXPECT_EQ(attributes, 0) << device;
    EXPECT_FALSE(dos.Delete(device)) << device;
  }
  const int nul = dos.Create("C:\\NUL.BAK");
  ASSERT_GE(nul, 0);
  EXPECT_EQ(dos.Write(nul, "gone", 4), 4);
  dos.Close(nul);
  for (const char* host : hosts) EXPECT_EQ(tree.Read(host), host);
  // Their aliases lead to the files, and deleting by them deletes the files.
  struct Case {
    const char* dos;
    const char* host;
  };
  const Case cases[] = {{"C:\\NUL~1.BAK", "nul.bak"},
                        {"C:\\LPT1~1.BAK", "LPT1.BAK"},
                        {"C:\\prn~1.tmp", "prn.tmp"},
                        {"C:\\LPT2~1", "lpt2"},
                        {"C:\\LPT3~1.XYZ", "Lpt3.Xyz"}};
  for (const Case& c : cases) {
    EXPECT_EQ(dos.HostPath(c.dos), tree.Path(c.host)) << c.dos;
    EXPECT_TRUE(dos.Delete(c.dos)) << c.dos << " " << dos.LastError();
    EXPECT_FALSE(tree.Exists(c.host)) << c.host;
  }
  EXPECT_THAT(Find(dos, "C:\\*.*"), ElementsAre("NULX.BAK"));
}

TEST(Names, TailsCountUpInByteOrderOfTheHostNames) {
  HostTree tree;
  for (int i = 1; i <= 10; ++i) tree.File("longprefix_" + std::to_string(100 + i) + ".bak");
  tree.File("longprefix.bak");  // also too long: 10 characters
  tree.File("longpr.bak");      // fits, stays as it is
  Dos dos(ConfigOn(tree));
  const std::vector<std::string> names = Find(dos, "C:\\LONGP*.BAK");
  EXPECT_EQ(names, (std::vector<std::string>{"LONGPR.BAK", "LONGPR~1.BAK", "LONGPR~2.BAK",
                                             "LONGPR~3.BAK", "LONGPR~4.BAK", "LONGPR~5.BAK",
                                             "LONGPR~6.BAK", "LONGPR~7.BAK", "LONGPR~8.BAK",
                                             "LONGPR~9.BAK", "LONGP~10.BAK", "LONGP~11.BAK"}));
  // "longprefix.bak" sorts before "longprefix_101.bak" ('.' < '_'), so it has ~1.
  EXPECT_EQ(dos.HostPath("C:\\LONGPR~1.BAK"), tree.Path("longprefix.bak"));
  EXPECT_EQ(dos.HostPath("C:\\LONGPR~2.BAK"), tree.Path("longprefix_101.bak"));
  EXPECT_EQ(dos.HostPath("C:\\LONGP~11.BAK"), tree.Path("longprefix_110.bak"));
}

// Byte order decides also between an alias and a name that shows as itself: an entry earlier in
// byte order whose alias is another entry's own name takes it, and the other gets an alias.
TEST(Names, AnAliasEarlierInByteOrderTakesTheNameOfALaterEntry) {
  struct Case {
    std::vector<const char*> hosts;
    std::vector<std::pair<const char*, const char*>> names;  // DOS name, host name
  };
  const Case cases[] = {
      {{"AAA BBB", "aaabbb~1"}, {{"AAABBB~1", "AAA BBB"}, {"AAABBB~2", "aaabbb~1"}}},
      {{"AAABBB~1", "aaa bbb"}, {{"AAABBB~1", "AAABBB~1"}, {"AAABBB~2", "aaa bbb"}}},
      {{"dup.bak", "DUP.BAK", "d u p.bak"},
       {{"DUP.BAK", "DUP.BAK"}, {"DUP~1.BAK", "d u p.bak"}, {"DUP~2.BAK", "dup.bak"}}},
  };
  for (const Case& c : cases) {
    HostTree tree;
    for (const char* host : c.hosts) tree.File(host);
    Dos dos(ConfigOn(tree));
    for (const auto& [dosName, host] : c.names) {
      EXPECT_EQ(dos.HostPath(std::string("C:\\") + dosName), tree.Path(host)) << dosName;
    }
  }
}

// Names of different bases meet once the tail cuts them to the same start: they share one
// count of tails, and a tail freed by one is the smallest free for all of them.
TEST(Names, BasesWithTheSameStartShareTheirTails) {
  HostTree tree;
  for (int i = 0; i < 300; ++i) tree.File("data" + std::to_string(10000 + i) + ".log");
  Dos dos(ConfigOn(tree));
  const std::vector<std::string> names = Find(dos, "C:\\*.LOG");
  ASSERT_EQ(names.size(), 300u);
  EXPECT_EQ(names.front(), "DATA10~1.LOG");  // data10000.log, basis DATA1000
  EXPECT_EQ(dos.HostPath("C:\\DATA10~9.LOG"), tree.Path("data10008.log"));
  EXPECT_EQ(dos.HostPath("C:\\DATA1~10.LOG"), tree.Path("data10009.log"));
  EXPECT_EQ(dos.HostPath("C:\\DATA~100.LOG"), tree.Path("data10099.log"));
  EXPECT_EQ(dos.HostPath("C:\\DATA~299.LOG"), tree.Path("data10298.log"));  // basis DATA1029
  EXPECT_EQ(names.back(), "DATA~300.LOG");

  ASSERT_TRUE(dos.Delete("C:\\DATA1~42.LOG"));
  LetClockTick();
  tree.File("data10999.log");  // another basis (DATA1099), the same start
  EXPECT_EQ(Find(dos, "C:\\DATA1~42.LOG"), std::vector<std::string>{"DATA1~42.LOG"});
  EXPECT_EQ(dos.HostPath("C:\\DATA1~42.LOG"), tree.Path("data10999.log"));
}

TEST(Names, CodePage437NamesShowAndOthersGetUnderscores) {
  HostTree tree;
  tree.File("schön.txt");
  tree.File("Größe.dat");
  tree.File("日本語.txt");
  tree.File("caf\xe9.txt");  // Latin-1, not UTF-8
  Dos dos(ConfigOn(tree));
  std::vector<std::string> shown;
  for (const std::string& name : Find(dos, "C:\\*.*"))
    shown.push_back(codepage::Utf8FromCp437(name));
  EXPECT_THAT(shown, ElementsAre("CAF_~1.TXT", "GRÖßE.DAT", "SCHÖN.TXT", "___~1.TXT"));
  EXPECT_EQ(dos.HostPath("SCHÖN.TXT"_cp), tree.Path("schön.txt"));
  EXPECT_EQ(dos.HostPath("c:\\schön.txt"_cp), tree.Path("schön.txt"));  // ö ↔ Ö
  EXPECT_EQ(dos.HostPath("C:\\CAF_~1.TXT"), tree.Path("caf\xe9.txt"));
}

TEST(Names, AliasesStayWhileEntriesComeAndGo) {
  HostTree tree;
  tree.File("report one.bak");
  tree.File("report two.bak");
  tree.File("report zzz.bak");
  Dos dos(ConfigOn(tree));
  EXPECT_THAT(Find(dos, "C:\\*.BAK"), ElementsAre("REPORT~1.BAK", "REPORT~2.BAK", "REPORT~3.BAK"));
  ASSERT_TRUE(dos.Delete("C:\\REPORT~1.BAK"));
  EXPECT_THAT(Find(dos, "C:\\*.BAK"), ElementsAre("REPORT~2.BAK", "REPORT~3.BAK"));
  // Someone else removes one, and adds a plain name that is a taken alias and a name that
  // sorts before the others: the surviving entry keeps its alias, the new ones get free ones.
  LetClockTick();
  tree.Remove("report two.bak");
  tree.File("REPORT~3.BAK");
  tree.File("report aaa.bak");
  EXPECT_THAT(Find(dos, "C:\\*.BAK"), ElementsAre("REPORT~1.BAK", "REPORT~2.BAK", "REPORT~3.BAK"));
  EXPECT_EQ(dos.HostPath("C:\\REPORT~3.BAK"), tree.Path("report zzz.bak"));
  EXPECT_EQ(dos.HostPath("C:\\REPORT~1.BAK"), tree.Path("REPORT~3.BAK"));
  EXPECT_EQ(dos.HostPath("C:\\REPORT~2.BAK"), tree.Path("report aaa.bak"));
  // The program's own new file shows at once, under the name it was given.
  const int handle = dos.Create("C:\\NEW.BAK");
  ASSERT_GE(handle, 0);
  dos.Close(handle);
  EXPECT_THAT(Find(dos, "C:\\*.BAK"),
              ElementsAre("NEW.BAK", "REPORT~1.BAK", "REPORT~2.BAK", "REPORT~3.BAK"));
  EXPECT_TRUE(tree.Exists("NEW.BAK"));
}

TEST(Names, HiddenDotEntriesAndTheirAliases) {
  HostTree tree;
  tree.File(".profile");
  tree.Dir(".cache");
  tree.File("visible.txt");
  Dos dos(ConfigOn(tree));
  EXPECT_THAT(Find(dos, "C:\\*.*", attr::kAll, true),
              ElementsAre("CACHE~1 12", "PROFIL~1 22", "VISIBLE.TXT 20"));
  EXPECT_THAT(Find(dos, "C:\\*.*", attr::kDirectory), ElementsAre("VISIBLE.TXT"));
  EXPECT_THAT(Find(dos, "C:\\CACHE~1\\*.*"), ElementsAre(".", ".."));
}

}  // namespace
}  // namespace vk::dos::test
