// The viewer window as a whole: what it does with files it cannot show, long paths, too little
// memory, its help box, the 28-row screen, and the mouse on its scroll bars and frame.
#include <string>

#include "viewer_fixture.h"

namespace vk::viewer::test {
namespace {

using host::AttrAt;
using host::TextAt;

TEST_F(ViewerTest, FilesThatCannotBeShownGetTheirMessageAndTheOpeningBox) {
  c.File("LEER.TXT", "");
  c.Fifo("ROHR.BAK");
  c.Dir("ORDNER.BAK");
  c.File("WEG.BAK", "bald weg");
  const struct {
    const char* path;
    const char* message;
  } cases[] = {
      {"C:\\LEER.TXT", "Datei ist leer"},
      {"C:\\FEHLT.TXT", "Datei kann nicht geöffnet werden"},
      {"C:\\ROHR.BAK",
       "Datei kann nicht geöffnet werden"},  // a FIFO: never opened, never waited on
      {"C:\\ORDNER.BAK", "Datei kann nicht geöffnet werden"},
      {"C:\\NUL", "Datei kann nicht geöffnet werden"},
      {"C:\\WEG.BAK", "Datei kann nicht geöffnet werden"},  // deleted after it was asked about
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.path);
    if (std::string(k.path) == "C:\\WEG.BAK") {
      ASSERT_TRUE(pc.dos().Delete(k.path));
    }
    const std::vector<pc::Cell> before = Cells();
    const std::size_t message = Look();
    Keys({key::kEnter});
    const std::size_t opening = Look();
    Keys({key::kEnter});
    View(k.path);
    EXPECT_TRUE(host::ScreenContains(Seen(message), k.message));
    EXPECT_FALSE(host::ScreenContains(Seen(message), "Hilfe    Datei"));  // no viewer window
    EXPECT_TRUE(host::ScreenContains(Seen(opening), "Fehler beim Öffnen von"));
    EXPECT_TRUE(host::ScreenContains(Seen(opening), k.path));
    EXPECT_EQ(Cells(), before);
    EXPECT_EQ(console.stepsLeft(), 0u);
  }
  // Every file the viewer opened is closed again: the next handle is the first one.
  const int handle = pc.dos().Open("C:\\LEER.TXT", dos::Access::kRead);
  EXPECT_EQ(handle, 5);
  pc.dos().Close(handle);
}

TEST_F(ViewerTest, AnEmptyNameShowsNothing) {
  const std::vector<pc::Cell> before = Cells();
  viewer.ViewFile("", 5, 4, 75, 22);
  EXPECT_EQ(Cells(), before);
  EXPECT_EQ(console.presents(), 0);
}

TEST_F(ViewerTest, FewerThanTwoPagesOfMemoryIsTheMemoryError) {
  c.File("A.TXT", "Text");
  pc.SetMaxAvail(2 * (4096 + 10) - 1);
  const std::size_t box = Look();
  Keys({key::kEnter});
  View("C:\\A.TXT");
  EXPECT_TRUE(host::ScreenContains(Seen(box), " FEHLER "));
  EXPECT_TRUE(host::ScreenContains(Seen(box), "Zu wenig Speicher, um Browser auszuführen!"));
  EXPECT_FALSE(host::ScreenContains(Seen(box), "Datei:"));

  pc.SetMaxAvail(2 * (4096 + 10));
  const std::size_t shown = Look();
  Keys({key::kEsc});
  View("C:\\A.TXT");
  EXPECT_EQ(AreaRow(Seen(shown), 1), Padded("Text"));
}

TEST_F(ViewerTest, AWholeLongPathIsOpenedAndOnlyTheTitleShortensIt) {
  const std::string host =
      "ANWENDNG/TEXTE/BRIEFE/ALTE/KUNDEN/ABLAGE/JAHR1993/MONATE/NOVEMBER/WOCHE47/KUNDE.TXT";
  c.File(host, "Inhalt");
  const std::string path =
      "C:"
      "\\ANWENDNG\\TEXTE\\BRIEFE\\ALTE\\KUNDEN\\ABLAGE\\JAHR1993\\MONATE\\NOVEMBER\\WOCHE47\\KUNDE."
      "TXT";
  ASSERT_GT(path.size(), 79u);
  const std::size_t look = Look();
  Keys({key::kEsc});
  View(path);
  EXPECT_EQ(AreaRow(Seen(look), 1), Padded("Inhalt"));
  EXPECT_EQ(TextAt(Seen(look), 4, 5, 71),
            "╔═[■]══ <F1> Hilfe    Datei: C:\\ANWENDNG\\···\\WOCHE47\\KUNDE.TXT ═══════╗");
}

TEST_F(ViewerTest, F1ShowsTheHelpBoxWithItsOwnBottomLine) {
  bottomLine.ShowBottomLine(screen, "  Die Zeile des Programms");
  Keys({key::kF1});
  const std::size_t help = Look();
  Keys({key::kEnter});
  const std::size_t back = Look();
  ViewFileWith("Text");
  const pc::Video& v = Seen(help);
  EXPECT_EQ(host::RowText(v, 25), " Return/ESC Ok" + std::string(66, ' '));
  EXPECT_EQ(AttrAt(v, 25, 2), 0x3E);  // "Return" highlighted
  EXPECT_EQ(AttrAt(v, 25, 8), 0x30);
  EXPECT_TRUE(host::ScreenContains(v, " VIEW - Hilfe "));
  for (const char* line :
       {" Taste     │  Funktion", "───────────┼─────────────────────────────────",
        " Ctrl P    │ gesamten Text auf LPT 1 drucken", "           │ Drucker vorher anschalten!",
        " Ctrl KP   │ Block auf LPT1 drucken", "           │ (Markieren mit F7 / F8)",
        " ESC       │ Dateibetrachter schließen", " Cursor    │ Text nach oben/unten/",
        "           │ links/rechts scrollen", " PgUp/PgDn │ Text seitenweise blättern",
        " Ctrl PgUp │ zum Anfang des Textes", " Ctrl PgDn │ zum Ende des Textes",
        " Alt H     │ Hex-Mode / normale Darstellung", " S         │ Text suchen",
        " W         │ weitersuchen"}) {
    EXPECT_TRUE(host::ScreenContains(v, line)) << line;
  }
  EXPECT_EQ(AttrAt(v, 12, 40) & 0xF0, 0x20);  // the green scheme
  EXPECT_TRUE(host::RowText(Seen(back), 25).starts_with("  Die Zeile des Programms"));
  EXPECT_EQ(AreaRow(Seen(back), 1), Padded("Text"));
}

TEST_F(ViewerTest, OnATwentyEightRowScreenTheWindowReachesRow25) {
  const uint8_t glyphs[256 * 14] = {};
  ASSERT_TRUE(pc.video().LoadUserFont(0, 14, 256, 0, true, glyphs));
  screen.Redetect();
  const std::size_t look = Look();
  ViewFileWith(NumberedLines(30));
  EXPECT_EQ(TextAt(Seen(look), 25, 5, 1), "╚");
  EXPECT_EQ(TextAt(Seen(look), 25, 75, 1), "≥");
  EXPECT_EQ(AreaRow(Seen(look), 20), Padded("LINE0020"));
  EXPECT_EQ(TextAt(Seen(look), 24, 75, 1), "▼");
}

TEST_F(ViewerTest, TheScrollBarsStepJumpAndFollowTheSlider) {
  Click(21, 75);  // ▼: one line
  const std::size_t down = Look();
  Click(5, 75);         // ▲
  Drag(6, 75, 13, 75);  // the slider from the top cell, 7 cells down
  const std::size_t dragged = Look();
  Click(15, 75);  // the track, 9 of its 0..14 cells down
  const std::size_t track = Look();
  Click(22, 74);  // ►: one column
  const std::size_t right = Look();
  Click(22, 72);  // the horizontal track, cell 49 of 0..50
  const std::size_t far = Look();
  ViewFileWith(NumberedLines(1000));
  EXPECT_EQ(AreaRow(Seen(down), 1), Padded("LINE0002"));
  EXPECT_EQ(TextAt(Seen(down), 6, 75, 1), "↕");
  // The top lines 1 … 984 (the last window-full) share the cells 0 … 14: cell 7 begins at line
  // 1 + ⌈7 × 983 ÷ 14⌉ = 493.
  EXPECT_EQ(AreaRow(Seen(dragged), 1), Padded("LINE0493"));
  // Cell 9 at line 1 + ⌈9 × 983 ÷ 14⌉ = 633; the slider stands on the cell clicked.
  EXPECT_EQ(AreaRow(Seen(track), 1), Padded("LINE0633"));
  EXPECT_EQ(TextAt(Seen(track), 15, 75, 1), "↕");
  EXPECT_EQ(AreaRow(Seen(right), 1), Padded("INE0633"));
  // Cell 49 of the horizontal track: offset 979.
  EXPECT_EQ(TextAt(Seen(far), 22, 71, 1), "↔");
  EXPECT_EQ(AreaRow(Seen(far), 1), Padded(""));
}

TEST_F(ViewerTest, TheTopEdgeMovesTheWindowWithinRows2AndDown) {
  Drag(4, 40, 1, 30);  // up by three, left by ten: stopped at row 2
  const std::size_t moved = Look();
  Click(2, 3);  // the close box went along
  c.File("A.TXT", "Text");
  View("C:\\A.TXT");
  const pc::Video& v = Seen(moved);
  EXPECT_EQ(TextAt(v, 2, 1, 5), "╔═[■]");
  EXPECT_EQ(TextAt(v, 3, 2, 4), "Text");
  EXPECT_EQ(TextAt(v, 20, 71, 1), "≥");
  EXPECT_EQ(TextAt(v, 3, 71, 1), "▲");
  EXPECT_EQ(TextAt(v, 4, 71, 1), "↕");
  EXPECT_EQ(console.stepsLeft(), 0u);
}

}  // namespace
}  // namespace vk::viewer::test
