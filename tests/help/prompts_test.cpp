// The file-name prompt: its layout, the names it refuses and accepts, its F1 box, the ways out
// of it, and the warning with its two tones.
#include "help/prompts.h"

#include <string>

#include <gtest/gtest.h>

#include "codepage/cp437.h"
#include "help_rig.h"
#include "host/consoles/screen_text.h"

namespace vk::help {
namespace {

namespace key = pc::key;
using host::AttrAt;
using host::TextAt;

std::string Line(int n) {
  std::string line;
  for (int i = 0; i < n; ++i) line += "─";
  return line;
}

struct PromptTest : ::testing::Test, test::HelpRig {
  PromptTest() { c.Dir("TEXTE"); }

  bool AskExport(std::string& answer) {
    return AskFileName(kit, " Hilfetext exportieren ",
                       "Bitte Dateiname oder PRN/LPTx als Ziel angeben!", "Dateiname:", answer, 79);
  }
};

TEST_F(PromptTest, TheExportPromptsLayout) {
  std::string answer = "C:\\HANDBUCH.TXT";
  Type(key::kEsc);
  AskExport(answer);
  const pc::Video& v = ScreenShowing("Bitte Dateiname");
  // Interior columns 15..65 (d = 51), rows 9..16.
  EXPECT_EQ(TextAt(v, 8, 14, 53), "┌─[■]" + Line(10) + " Hilfetext exportieren " + Line(14) + "┐");
  EXPECT_EQ(TextAt(v, 10, 14, 53), "│  Bitte Dateiname oder PRN/LPTx als Ziel angeben!  │");
  EXPECT_EQ(TextAt(v, 12, 14, 53), "│  Dateiname: C:\\HANDBUCH.TXT" + std::string(21, ' ') + "  │");
  EXPECT_EQ(TextAt(v, 15, 29, 8), "   Ok   ");
  EXPECT_EQ(TextAt(v, 15, 42, 9), " Abbruch ");
  EXPECT_EQ(TextAt(v, 17, 14, 1), "└");
  EXPECT_EQ(AttrAt(v, 12, 28), 0x1F);  // the field, focused, columns 28..63
  EXPECT_EQ(AttrAt(v, 12, 63), 0x1F);
  EXPECT_EQ(AttrAt(v, 12, 64), 0x70);
  EXPECT_EQ(AttrAt(v, 10, 17), 0x70);  // scheme 0
}

TEST_F(PromptTest, WithoutAMessageLineTheFieldMovesUpAndTheDialogEndsOnRowFifteen) {
  std::string answer;
  Type(key::kEsc);
  AskFileName(kit, " Datei ", "", "Datei", answer, 36);
  const pc::Video& v = ScreenShowing("Abbruch");
  // "&Datei": d = 36 + 6 + 4 = 46, interior columns 17..63.
  EXPECT_EQ(TextAt(v, 8, 16, 1), "┌");
  EXPECT_EQ(TextAt(v, 10, 19, 6), "Datei ");
  EXPECT_EQ(AttrAt(v, 10, 25), 0x1F);
  EXPECT_EQ(AttrAt(v, 10, 60), 0x1F);
  EXPECT_EQ(TextAt(v, 13, 29, 8), "   Ok   ");  // row 5, column 46 div 2 - 10
  EXPECT_EQ(TextAt(v, 13, 42, 9), " Abbruch ");
  EXPECT_EQ(TextAt(v, 16, 16, 1), "└");
}

TEST_F(PromptTest, RefusesInvalidNamesAndMissingDirectoriesAndAcceptsDevices) {
  const struct {
    const char* answer;
    const char* line1;  // of the warning; nullptr: accepted
    const char* line2;
  } cases[] = {
      {"C:\\NOSUCHDIR\\X.TXT", "Pfad existiert nicht,", "oder enthält ungültige Zeichen!"},
      {"A*.TXT", "Dateiname ist inkorrekt!", nullptr},
      {"X.Y.Z", "Dateiname ist inkorrekt!", nullptr},
      {"", "Dateiname ist inkorrekt!", nullptr},
      {"C:\\TEXTE\\", "Dateiname ist inkorrekt!", nullptr},
      {"NAME?.TXT", "Dateiname ist inkorrekt!", nullptr},
      {"PRN", nullptr, nullptr},
      {"LPT1", nullptr, nullptr},
      {"C:\\TEXTE\\X.TXT", nullptr, nullptr},
      {"TEXTE\\MEIN TEXT.TXT", nullptr, nullptr},
      {"C:HANDBUCH.TXT", nullptr, nullptr},
  };
  for (const auto& row : cases) {
    h.console.Forget();
    std::string answer = row.answer;
    const std::size_t tones = h.console.tones().size();
    Type(key::kEnter);
    if (row.line1 != nullptr) Type({key::kEnter, key::kEsc});  // the warning, then the dialog
    const bool accepted = AskExport(answer);
    EXPECT_EQ(h.console.pending(), 0u) << row.answer;
    if (row.line1 == nullptr) {
      EXPECT_TRUE(accepted) << row.answer;
      EXPECT_EQ(answer, row.answer);
      EXPECT_EQ(h.console.tones().size(), tones) << row.answer;
      continue;
    }
    EXPECT_FALSE(accepted) << row.answer;
    EXPECT_EQ(answer, "") << row.answer;
    const pc::Video& v = ScreenShowing(row.line1);
    EXPECT_EQ(row.line2 != nullptr, row.line2 != nullptr && host::ScreenContains(v, row.line2));
    EXPECT_TRUE(host::ScreenContains(v, " Hilfetext exportieren ")) << "the dialog stays beneath";
    ASSERT_EQ(h.console.tones().size(), tones + 2) << row.answer;
    EXPECT_EQ(h.console.tones()[tones].hz, 800);
    EXPECT_EQ(h.console.tones()[tones].durationMs, 100u);
    EXPECT_EQ(h.console.tones()[tones + 1].hz, 1200);
  }
}

TEST_F(PromptTest, TheWarningIsCentredInTheColoursOfErrors) {
  Type(key::kEnter);
  RejectNotice(kit, "Pfad existiert nicht,", "oder enthält ungültige Zeichen!"_cp);
  const pc::Video& v = ScreenShowing("Pfad existiert nicht,");
  // Text area: 31 + 4 columns from column 23, rows 10..12 (a blank line first).
  const int row = 12;
  EXPECT_EQ(TextAt(v, row, 25, 31), "oder enthält ungültige Zeichen!");
  EXPECT_EQ(TextAt(v, row - 1, 30, 21), "Pfad existiert nicht,");
  EXPECT_EQ(AttrAt(v, row, 25), 0x4E);
}

TEST_F(PromptTest, F1ExplainsThePromptWithoutItsAmpersand) {
  std::string answer = "X.TXT";
  Type(key::kF1);
  Type({key::kF1, key::kEnter});  // F1 in the box changes nothing; Enter closes it
  Type(key::kEsc);
  EXPECT_FALSE(AskExport(answer));
  const pc::Video& v = ScreenShowing("Sie werden gebeten");
  const std::string lines[] = {
      "Sie werden gebeten auf «Dateiname:» zu antworten.",
      "Bitte geben Sie die gewünschte Antwort ein.",
      "Tastenbelegung: - <TAB>    nächstes Feld",
      "                - <ESC>    Abbruch",
      "                - [  Ok  ] Prozess beenden",
  };
  for (const std::string& line : lines) EXPECT_TRUE(host::ScreenContains(v, line)) << line;
  EXPECT_TRUE(host::ScreenContains(v, " Hilfe "));
  EXPECT_EQ(h.console.pending(), 0u);
}

TEST_F(PromptTest, EscAbbruchAndTheCloseBoxEmptyTheAnswer) {
  for (int way = 0; way < 4; ++way) {
    std::string answer = "C:\\HANDBUCH.TXT";
    switch (way) {
      case 0:
        Type(key::kEsc);
        break;
      case 1:
        Type(key::kAltA);
        break;
      case 2:
        ClickAt(15, 45);  // "Abbruch"
        break;
      default:
        ClickAt(8, 17);  // the close box
        break;
    }
    EXPECT_FALSE(AskExport(answer)) << way;
    EXPECT_EQ(answer, "") << way;
    EXPECT_EQ(h.console.pending(), 0u) << way;
  }
}

TEST_F(PromptTest, TheTypedNameIsTheAnswer) {
  std::string answer = "C:\\HANDBUCH.TXT";
  Type(key::kCtrlY);
  TypeText("texte\\notiz.txt");
  Type(key::kEnter);
  EXPECT_TRUE(AskExport(answer));
  EXPECT_EQ(answer, "texte\\notiz.txt");
}

}  // namespace
}  // namespace vk::help
