// ShowHelp: the requested topic and the chosen ones, Esc, the Index button and the close box,
// and the boxes for a missing or damaged help file and a topic that cannot be shown.
#include "help/show_help.h"

#include <string>

#include <gtest/gtest.h>

#include "codepage/cp437.h"
#include "hand_made_file.h"
#include "help/help_format.h"
#include "help_rig.h"
#include "host/consoles/screen_text.h"

namespace vk::help {
namespace {

namespace key = pc::key;
using host::TextAt;

constexpr char kSource[] = R"(
@index 1 2 3
@topic 1 Erstes Thema
Weiter mit {>2:dem zweiten} Thema.
@topic 2 Zweites Thema
Zum {>3:dritten} Thema.
@topic 3 Drittes Thema
Nur Text.
)";

struct ShowHelpTest : ::testing::Test, test::HelpRig {
  explicit ShowHelpTest(std::string_view workingDir = "") : HelpRig(workingDir) {}

  // Shows the help and checks that the screen is as before and every key was used.
  void Show(int topic) {
    const std::vector<pc::Cell> before = Cells();
    ShowHelp(kit, "C:\\VESKARO.HLP", exportTarget, topic);
    EXPECT_EQ(Cells(), before) << "the screen beneath was not restored";
    EXPECT_EQ(h.console.pending(), 0u) << "the window closed before the script ended";
  }
  // The title of the help window as a screen showed it.
  static std::string Title(const pc::Video& v) { return TextAt(v, 4, 4, 74); }

  std::string exportTarget = "C:\\HANDBUCH.TXT";
};

TEST_F(ShowHelpTest, TopicZeroOpensTheIndexAndATopicItsOwnFace) {
  InstallSource(kSource);
  Type(key::kEsc);
  Show(0);
  EXPECT_EQ(Title(ScreenShowing("Erstes Thema")),
            "╔═[■]════════════════════════════ Hilfe ═════════════════════════════════╗");
  h.console.Forget();
  Type(key::kEsc);
  Show(2);
  const pc::Video& v = ScreenShowing("Zum dritten");
  EXPECT_EQ(Title(v), "╔═[Index]════════════════════ Zweites Thema ═════════════════════════════╗");
  EXPECT_EQ(TextAt(v, 22, 9, 10), " <F1>Index");
}

TEST_F(ShowHelpTest, EscOnAChosenTopicGoesBackToTheRequestedOneWhereEscCloses) {
  InstallSource(kSource);
  // Topic 1 requested; 2 chosen, then 3 chosen in the inner step; Esc back to 1 (the window
  // stays open: the second Esc is still read); Esc closes.
  Type({key::kTab, key::kEnter, key::kTab, key::kEnter, key::kEsc, key::kEsc});
  Show(1);
  EXPECT_TRUE(Showed("Zum dritten"));
  EXPECT_TRUE(Showed("Nur Text."));
  // Esc on the requested topic closes at once.
  Type(key::kEsc);
  Show(1);
}

TEST_F(ShowHelpTest, TheIndexButtonShowsTheIndexAlsoAfterACrossReference) {
  InstallSource(kSource);
  Type({key::kTab, key::kEnter});
  ClickAt(4, 8);  // "[Index]" from column 6
  Type(key::kEsc);
  Show(1);
  EXPECT_TRUE(Showed("Zum dritten"));
  EXPECT_EQ(Title(ScreenShowing("  Drittes Thema")),
            "╔═[■]════════════════════════════ Hilfe ═════════════════════════════════╗");
}

TEST_F(ShowHelpTest, TheIndexsCloseBoxClosesTheWindow) {
  InstallSource(kSource);
  ClickAt(4, 7);
  Show(0);
  // Also on an index reached by F1 from a chosen topic.
  Type({key::kTab, key::kEnter, key::kF1});
  ClickAt(4, 7);
  Show(1);
}

TEST_F(ShowHelpTest, ATopicTheFileDoesNotHoldTellsWhyInTheWindow) {
  InstallSource(kSource);
  Type(key::kEsc);
  Show(57);
  const pc::Video& v = ScreenShowing("Das Hilfethema 57");
  EXPECT_EQ(TextAt(v, 6, 6, 46), "Das Hilfethema 57 kann nicht angezeigt werden:");
  EXPECT_EQ(TextAt(v, 7, 6, 56), "Es ist in der Hilfedatei nicht enthalten (Fehler 18221).");
  EXPECT_EQ(Title(v), "╔═[Index]════════════════════════════════════════════════════════════════╗");
}

// A file in which topic 3 has gone: the compiled source with its location cleared.
std::string WithoutTopicThree() {
  std::string bytes = test::CompiledHelp(kSource);
  const auto word = [&](std::size_t at) {
    return static_cast<std::size_t>(static_cast<uint8_t>(bytes[at]) |
                                    static_cast<uint8_t>(bytes[at + 1]) << 8);
  };
  const std::size_t at =
      format::LocationsAt(word(format::kTopicCountAt), word(format::kNameTableSizeAt),
                          word(format::kIndexCountAt)) +
      2 * format::kLocationSize;
  for (std::size_t k = 0; k < 4; ++k) bytes[at + k] = '\xFF';
  return bytes;
}

TEST_F(ShowHelpTest, AChosenTopicThatCannotBeFollowedEndsTheHelpWithTheErrorBox) {
  Install(WithoutTopicThree());
  Type({key::kTab, key::kEnter, key::kTab, key::kEnter, key::kEnter});
  Show(1);
  const pc::Video& v = ScreenShowing("Fehler beim Aufruf des Hilfe-Prozesses");
  EXPECT_TRUE(host::ScreenContains(v, "Prozess wird beendet!"));
  EXPECT_TRUE(host::ScreenContains(v, "Zweites Thema"));  // the page before stays
}

TEST_F(ShowHelpTest, OnTheRequestedTopicSuchAnErrorClosesTheWindow) {
  Install(WithoutTopicThree());
  Type({key::kTab, key::kEnter});
  Show(2);
  EXPECT_FALSE(Showed("Fehler beim Aufruf"));
}

TEST_F(ShowHelpTest, AFileThatIsNoHelpFileGivesTheMemoryBox) {
  for (const std::string& bytes : {std::string("OPH0") + std::string(40, '\0'), std::string("OPH"),
                                   test::CompiledHelp(kSource).substr(0, 40)}) {
    Install(bytes);
    h.console.Forget();
    Type(key::kEnter);
    Show(1);
    const pc::Video& v = ScreenShowing("Zu wenig Speicher, um Hilfesystem darzustellen!");
    EXPECT_TRUE(host::ScreenContains(v, "Bitte entfernen Sie unnötig installierte Programme!"));
  }
}

TEST_F(ShowHelpTest, TooLittleMemoryGivesTheMemoryBoxToo) {
  InstallSource(kSource);
  h.pc.SetMaxAvail(100);
  Type(key::kEnter);
  Show(1);
  EXPECT_TRUE(Showed("Zu wenig Speicher, um Hilfesystem darzustellen!"));
}

struct MissingHelpFileTest : ShowHelpTest {
  MissingHelpFileTest() : ShowHelpTest("ANWENDER/TEXTE/BRIEFE/ALT") {}
};

TEST_F(MissingHelpFileTest, NamesTheHelpFileAndTheShortenedCurrentDirectory) {
  Type(key::kEnter);
  Show(0);
  const pc::Video& v = ScreenShowing("nicht gefunden werden!");
  EXPECT_TRUE(host::ScreenContains(v, "Hilfedatei «C:\\VESKARO.HLP» konnte auf aktuellem"));
  EXPECT_TRUE(
      host::ScreenContains(v, "Verzeichnis «C:\\ANWENDER\\···\\ALT» nicht gefunden werden!"))
      << host::ScreenDump(v);
}

}  // namespace
}  // namespace vk::help
