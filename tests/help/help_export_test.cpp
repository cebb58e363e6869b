// The export of marked help text from the help window: what is written, appending, the target
// kept from one export to the next, printers, refusals, and targets that must stay untouched.
#include "help/help_export.h"

#include <string>

#include <gtest/gtest.h>

#include "codepage/cp437.h"
#include "help/show_help.h"
#include "help_rig.h"
#include "host/consoles/screen_text.h"

namespace vk::help {
namespace {

namespace key = pc::key;

constexpr char kSource[] = R"(
@topic 1 Thema
Erste Zeile mit {A:Farbe}.
Weiter mit {>2:dem zweiten} Thema.
Letzte Zeile.
@topic 2 Zweites
Text.
)";

const std::string kSecondLine = "Weiter mit dem zweiten Thema.\r\n\r\n";

struct ExportTest : ::testing::Test, test::HelpRig {
  explicit ExportTest(std::string_view workingDir = "") : HelpRig(workingDir) {
    InstallSource(kSource);
    c.Dir("TEXTE");
  }

  // Marks the second line with its line end and presses F4.
  void MarkSecondLineAndExport() { Type({key::kDown, key::kF7, key::kDown, key::kF8, key::kF4}); }
  // Replaces the target the prompt offers and confirms it.
  void Answer(std::string_view target) {
    Type(key::kCtrlY);
    TypeText(target);
    Type(key::kEnter);
  }
  // The help window on topic 1, closed with Esc after the scripted keys.
  void ShowTopicOne() {
    Type(key::kEsc);
    ShowHelp(kit, "C:\\VESKARO.HLP", exportTarget, 1);
    EXPECT_EQ(h.console.pending(), 0u);
  }

  std::string exportTarget = "C:\\HANDBUCH.TXT";
};

TEST_F(ExportTest, WritesTheVisibleTextAndAppendsToTheTargetOfferedNextTime) {
  MarkSecondLineAndExport();
  Answer("c:\\texte\\hilfe.txt");
  ShowTopicOne();
  EXPECT_EQ(c.Read("TEXTE/HILFE.TXT"), kSecondLine);
  EXPECT_EQ(exportTarget, "c:\\texte\\hilfe.txt");

  // The prompt offers the last target; the first line's attribute switches are dropped.
  Type({key::kF7, key::kEnd, key::kRight, key::kF8, key::kF4, key::kEnter});
  ShowTopicOne();
  EXPECT_EQ(c.Read("TEXTE/HILFE.TXT"), kSecondLine + "Erste Zeile mit Farbe.\r\n");
}

TEST_F(ExportTest, AnExistingFileIsAppendedTo) {
  c.File("TEXTE/ALT.TXT", "alt\r\n");
  MarkSecondLineAndExport();
  Answer("C:\\TEXTE\\ALT.TXT");
  ShowTopicOne();
  EXPECT_EQ(c.Read("TEXTE/ALT.TXT"), "alt\r\n" + kSecondLine);
}

// An existing target that cannot be opened for appending is never replaced by a new file.
TEST_F(ExportTest, ATargetThatCannotBeAppendedToGetsTheErrorBoxAndStaysAsItWas) {
  c.File("TEXTE/ALT.TXT", "alt\r\n");
  c.Chmod("TEXTE/ALT.TXT", 0444);
  for (const char* target : {"C:\\TEXTE\\ALT.TXT", "C:\\TEXTE"}) {
    h.console.Forget();
    MarkSecondLineAndExport();
    Answer(target);
    Type(key::kEnter);  // the error box
    ShowTopicOne();
    const pc::Video& v = ScreenShowing("Fehler beim Export des Hilfetextes!");
    EXPECT_TRUE(host::ScreenContains(v, "Bitte überprüfen Sie das Ziel")) << target;
    EXPECT_TRUE(host::ScreenContains(v, "auf Bereitschaft und Funktion!")) << target;
    EXPECT_TRUE(host::ScreenContains(v, " Thema ")) << "the help window stays";
  }
  EXPECT_EQ(c.Read("TEXTE/ALT.TXT"), "alt\r\n");
  EXPECT_EQ(c.Mode("TEXTE/ALT.TXT"), 0444u);
}

TEST_F(ExportTest, PrnSendsTheTextToThePrinter) {
  MarkSecondLineAndExport();
  Answer("PRN");
  ShowTopicOne();
  EXPECT_EQ(Printed(), kSecondLine);
  EXPECT_FALSE(c.Exists("PRN"));
}

TEST_F(ExportTest, CancellingWritesNothingAndEmptiesTheTarget) {
  MarkSecondLineAndExport();
  Type(key::kEsc);
  ShowTopicOne();
  EXPECT_EQ(exportTarget, "");
  EXPECT_FALSE(c.Exists("HANDBUCH.TXT"));
  // The next export offers an empty field.
  h.console.Forget();
  MarkSecondLineAndExport();
  Type(key::kEsc);
  ShowTopicOne();
  EXPECT_EQ(host::TextAt(ScreenShowing("Bitte Dateiname"), 12, 28, 36), std::string(36, ' '));
}

TEST_F(ExportTest, ATargetInADirectoryThatDoesNotExistIsRefusedBeforeAnythingIsWritten) {
  MarkSecondLineAndExport();
  Answer("C:\\NOSUCH\\X.TXT");
  Type({key::kEnter, key::kEsc});  // the warning, then cancel
  ShowTopicOne();
  EXPECT_TRUE(Showed("Pfad existiert nicht,"));
  EXPECT_FALSE(c.Exists("NOSUCH"));
  EXPECT_EQ(exportTarget, "");
}

TEST_F(ExportTest, F4WithoutABlockDoesNothing) {
  Type({key::kF4, key::kF7, key::kF4});  // a begin alone is no block either
  ShowTopicOne();
  EXPECT_FALSE(Showed("Bitte Dateiname"));
  EXPECT_FALSE(c.Exists("HANDBUCH.TXT"));
}

TEST_F(ExportTest, TheTargetAtStartIsHandbuchTxtInTheCurrentDirectory) {
  EXPECT_EQ(InitHelpExport(h.pc.dos()), "C:\\HANDBUCH.TXT");
}

struct ExportFromWorkTest : ExportTest {
  ExportFromWorkTest() : ExportTest("WORK") {}
};

TEST_F(ExportFromWorkTest, TheTargetAtStartIsHandbuchTxtInTheCurrentDirectory) {
  EXPECT_EQ(InitHelpExport(h.pc.dos()), "C:\\WORK\\HANDBUCH.TXT");
  // And it is where an export goes when the user just confirms it.
  exportTarget = InitHelpExport(h.pc.dos());
  Type({key::kDown, key::kF7, key::kDown, key::kF8, key::kF4, key::kEnter});
  ShowTopicOne();
  EXPECT_EQ(c.Read("WORK/HANDBUCH.TXT"), kSecondLine);
}

}  // namespace
}  // namespace vk::help
