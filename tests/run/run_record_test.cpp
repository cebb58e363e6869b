// The record of runs: a run tells the PC's run record that it begins, and for every file it
// found, once, what became of it, by the file's DOS path; its screens stay as they are.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "pc/run_record.h"
#include "run/cleanup_run.h"
#include "run_rig.h"
#include "support/temp_dir.h"

namespace vk::run {
namespace {

using namespace test;  // NOLINT: the rig's names
using ::testing::ElementsAre;
using vk::test::TempDir;

struct Lines : pc::RunRecord {
  std::vector<std::string> lines;
  void RunStarted(bool deleting) override {
    lines.push_back(deleting ? "delete run" : "search run");
  }
  void FileDone(std::string_view dosPath, uint64_t size, pc::RunOutcome outcome) override {
    static constexpr const char* kNames[] = {"deleted", "kept", "not deletable", "found"};
    lines.push_back(std::string(dosPath) + " " + std::to_string(size) + " " +
                    kNames[static_cast<int>(outcome)]);
  }
};

TEST(RunRecord, EveryFileFoundIsReportedOnceWithItsOutcome) {
  TempDir dir;
  dir.File("A.BAK", "12345");
  for (const char* name : {"B.TMP", "C.TMP", "D.TMP", "E.TMP", "F.TMP", "SUB/G.TMP"}) {
    dir.File(name, "tmp");
  }
  RunRig rig(RigOptions{.root = dir.path()});
  Lines record;
  rig.pc.SetRunRecord(&record);
  rig.SetRules({{"*", "BAK", kConfirmNever}, {"*", "TMP", kConfirmAlways}});
  std::string report;
  rig.console.Answer(Letter('n'));                                                // B: kept
  rig.console.Answer(Letter('j'), [&] { ::unlink(dir.Path("C.TMP").c_str()); });  // gone
  rig.console.Answer(Letter('j'), [&] {
    ::unlink(dir.Path("D.TMP").c_str());
    dir.File("D.TMP", "replaced");
  });
  rig.console.Answer(key::kEsc);    // E: kept
  rig.console.Answer(Letter('a'));  // F: kept, and the run ends
  rig.console.Answer(key::kEnter, [&] { report = rig.Dump(); });
  rig.run.RunCleanup(rig.Position('C'), RunMode::kDelete);
  EXPECT_THAT(record.lines, ElementsAre("delete run", "C:\\A.BAK 5 deleted", "C:\\B.TMP 3 kept",
                                        "C:\\C.TMP 3 deleted", "C:\\D.TMP 3 not deletable",
                                        "C:\\E.TMP 3 kept", "C:\\F.TMP 3 kept"));
  // What the run shows is what it always showed.
  EXPECT_TRUE(Contains(report, "  A       .BAK·············gelöscht")) << report;
  EXPECT_TRUE(Contains(report, "  D       .TMP······nicht löschbar!")) << report;
  EXPECT_TRUE(Contains(report, "  F       .TMP·······nicht gelöscht")) << report;

  record.lines.clear();
  rig.console.Answer(key::kEnter);
  rig.run.RunCleanup(rig.Position('C'), RunMode::kSearch);
  EXPECT_THAT(record.lines,
              ElementsAre("search run", "C:\\B.TMP 3 found", "C:\\D.TMP 8 found",
                          "C:\\E.TMP 3 found", "C:\\F.TMP 3 found", "C:\\SUB\\G.TMP 3 found"));
}

}  // namespace
}  // namespace vk::run
