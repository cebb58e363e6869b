#include "config/setup_file_boxes.h"

#include <gtest/gtest.h>

#include <string>

#include "codepage/cp437.h"
#include "dialogs/dialogs_fixture.h"
#include "host/consoles/screen_text.h"
#include "support/drive_c.h"
#include "support/temp_dir.h"

namespace vk::config {
namespace {

using host::AttrAt;
using host::ScreenContains;
using test::DriveC;

struct SetupFileBoxesTest : ::testing::Test {
  SetupFileBoxesTest() {
    c.Dir("TOOLS");
    InstallDefaultSettings(configuration.settings);
  }
  // Answers the box after a pause, as the user would.
  void Answer(pc::KeyCode key) {
    h.console.Move(25, 80);
    h.console.Key(key);
  }
  const pc::Video& Showing(std::string_view utf8) {
    const pc::Video* video = h.console.ScreenShowing(utf8);
    EXPECT_NE(video, nullptr) << "no screen showed \"" << utf8 << "\"";
    return video != nullptr ? *video : h.pc.video();
  }

  test::TempDir c;
  dialogs::test::WatchedPc h{DriveC(c)};
  screen::ScreenFont font{h.screen};
  screen::WindowKit kit{h.screen, font};
  SetupFileBoxes boxes{kit};
  Configuration configuration;
};

TEST_F(SetupFileBoxesTest, AMissingFileIsReportedInRed) {
  Answer(pc::key::kEsc);
  EXPECT_FALSE(LoadSetupFile(h.pc.dos(), "C:\\TOOLS", configuration, &boxes));
  const pc::Video& v = Showing("Kann Setupdatei VESKARO.CFG auf");
  EXPECT_TRUE(ScreenContains(v, "C:\\TOOLS nicht finden!"));
  EXPECT_TRUE(ScreenContains(v, "Ladevorgang abgebrochen!"));
  EXPECT_EQ(AttrAt(v, 12, 40), 0x4E);
  EXPECT_EQ(h.console.pending(), 0u);
}

TEST_F(SetupFileBoxesTest, ADriveThatIsNotReadyCanNeitherLoadNorSave) {
  Answer(pc::key::kEnter);
  EXPECT_FALSE(LoadSetupFile(h.pc.dos(), "A:", configuration, &boxes));
  const pc::Video& load = Showing("Laufwerk nicht bereit / enthält keine Daten!");
  EXPECT_TRUE(ScreenContains(load, "Setupdatei kann nicht geladen werden!"));

  Answer(pc::key::kEnter);
  EXPECT_FALSE(SaveSetupFile(h.pc.dos(), "A:", configuration, &boxes));
  const pc::Video& save = Showing("Laufwerk nicht bereit / Diskmedium hat");
  EXPECT_TRUE(ScreenContains(save, "keinen Platz für Setupdatei."));
  EXPECT_TRUE(ScreenContains(save, "Setupdatei kann nicht gesichert werden!"));
  EXPECT_EQ(h.console.pending(), 0u);
}

TEST_F(SetupFileBoxesTest, SavedAndLoadedAreShownForASecond) {
  uint64_t start = h.console.nowMs();
  ASSERT_TRUE(SaveSetupFile(h.pc.dos(), "C:\\TOOLS", configuration, &boxes));
  EXPECT_GE(h.console.nowMs() - start, 1000u);
  const pc::Video& saved = Showing("Setupdatei gesichert nach:");
  EXPECT_TRUE(ScreenContains(saved, "C:\\TOOLS\\VESKARO.CFG"));
  EXPECT_EQ(AttrAt(saved, 12, 40), 0x70);

  // A key ends the notice at once.
  Answer(pc::KeyOfChar('x'));
  start = h.console.nowMs();
  ASSERT_TRUE(LoadSetupFile(h.pc.dos(), "C:\\TOOLS", configuration, &boxes));
  EXPECT_LT(h.console.nowMs() - start, 1000u);
  Showing("Setupdatei wurde geladen");
  EXPECT_FALSE(h.screen.KeyPressed());
}

TEST_F(SetupFileBoxesTest, AFileThatCouldNotBeWrittenIsAnError) {
  Answer(pc::key::kEsc);
  boxes.WriteFailed("C:\\TOOLS\\VESKARO.CFG");
  const pc::Video& v = Showing("Setupdatei konnte nicht geschrieben werden!");
  EXPECT_TRUE(ScreenContains(v, "Einstellungen bleiben unverändert."));
  EXPECT_EQ(AttrAt(v, 11, 40), 0x4E);
}

}  // namespace
}  // namespace vk::config
