// " &Zeige " in the per-file question: the viewer opens on the file asked about in its window at
// 5, 4, 75, rows − 3, and the same question comes back when it closes.
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

#include "pc/keys.h"
#include "run/cleanup_run.h"
#include "run_rig.h"
#include "support/temp_dir.h"
#include "util/bottom_line.h"
#include "viewer/viewer.h"

namespace vk::run {
namespace {

using namespace test;  // NOLINT: the rig's names
using vk::test::TempDir;

struct ViewingRig {
  explicit ViewingRig(const std::string& root) : rig(RigOptions{.root = root}) {
    rig.SetRules({{"*", "BAK", kConfirmAlways}});
  }
  RunRig rig;
  util::BottomLine bottomLine;
  viewer::Viewer viewer{rig.kit, bottomLine};
  CleanupRun run{RunEnvironment{rig.kit, rig.settings, rig.statistics, rig.drives, false, &viewer}};
};

TEST(FileView, ZeigeShowsTheFileAndAsksAgainAfterwards) {
  TempDir dir;
  dir.File("WORK/BERICHT.BAK", "Erste Zeile\r\nZweite Zeile\r\n");
  ViewingRig v(dir.path());
  std::string question;
  std::string viewed;
  std::string again;
  v.rig.console.Answer(Letter('z'), [&] { question = v.rig.Dump(); });
  v.rig.console.Answer(key::kEsc, [&] { viewed = v.rig.Dump(); });
  v.rig.console.Answer(Letter('n'), [&] { again = v.rig.Dump(); });
  v.rig.console.Answer(key::kEnter);  // the report
  v.run.RunCleanup(v.rig.Position('C'), RunMode::kDelete);

  EXPECT_TRUE(Contains(viewed, "Datei: C:\\WORK\\BERICHT.BAK ")) << viewed;
  // The window's corners at columns 5 and 75 from row 4 to row 22, its text from row 5,
  // column 6, over the question and the run window.
  EXPECT_TRUE(Contains(viewed, " 4|   ║╔═[■]")) << viewed;
  EXPECT_TRUE(Contains(viewed, " 5|   ║║Erste Zeile ")) << viewed;
  EXPECT_TRUE(Contains(viewed, "►≥ ║\n23|")) << viewed;
  EXPECT_EQ(again, question);
  EXPECT_TRUE(dir.Exists("WORK/BERICHT.BAK"));
  EXPECT_EQ(v.rig.console.answersLeft(), 0u);
}

TEST(FileView, AFileGoneBeforeZeigeCannotBeOpenedAndTheQuestionComesBack) {
  TempDir dir;
  dir.File("WEG.BAK", "bald weg");
  ViewingRig v(dir.path());
  std::string message;
  std::string opening;
  std::string again;
  v.rig.console.Answer(Letter('z'), [&] { ASSERT_EQ(::unlink(dir.Path("WEG.BAK").c_str()), 0); });
  v.rig.console.Answer(key::kEnter, [&] { message = v.rig.Dump(); });
  v.rig.console.Answer(key::kEnter, [&] { opening = v.rig.Dump(); });
  v.rig.console.Answer(Letter('j'), [&] { again = v.rig.Dump(); });
  v.rig.console.Answer(key::kEnter);  // the report
  v.run.RunCleanup(v.rig.Position('C'), RunMode::kDelete);

  EXPECT_TRUE(Contains(message, "Datei kann nicht geöffnet werden")) << message;
  EXPECT_TRUE(Contains(opening, "Fehler beim Öffnen von")) << opening;
  EXPECT_TRUE(Contains(opening, "C:\\WEG.BAK")) << opening;
  EXPECT_TRUE(Contains(again, "Datei löschen?")) << again;
  EXPECT_FALSE(Contains(again, "Fehler beim")) << again;
  // A file that went away counts as deleted.
  EXPECT_EQ(v.rig.statistics.filesDeleted, 1);
}

}  // namespace
}  // namespace vk::run
