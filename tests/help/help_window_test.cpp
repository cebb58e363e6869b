// The help window on its own: its two faces, the text and its attributes, the cursor and the
// scroll bar, cross references, the history and the block, moving and resizing by the mouse.
#include "help/help_window.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "codepage/cp437.h"
#include "help/help_keys.h"
#include "help/show_help.h"
#include "help_rig.h"
#include "host/consoles/screen_text.h"
#include "screen/colors.h"

namespace vk::help {
namespace {

namespace key = pc::key;
using namespace std::string_literals;
using host::AttrAt;
using host::TextAt;

constexpr char kSource[] = R"(
@index 1 2 3
@topic 1 Erstes Thema
Ein {A:gelbes}, ein {B:weißes} und ein {C:blaues} Wort.
Weiter mit {>2:dem zweiten} oder {>3:dem dritten Thema}.
Dritte Zeile.
@topic 2 Zweites Thema
Zurück zum {>1:ersten}.
@topic 3 Drittes Thema
Nur Text.
@topic 4
Ein Thema ohne Namen.
)";

struct HelpWindowTest : ::testing::Test, test::HelpRig {
  HelpWindowTest() { InstallSource(kSource); }

  // The help window as the program sets it up, with an export routine that notes its blocks.
  std::unique_ptr<HelpWindow> Open() {
    tk::ColorSet colors = screen::SchemeColors(screen::kSchemeHelp);
    auto window = std::make_unique<HelpWindow>(kit, "C:\\VESKARO.HLP",
                                               tk::Rect{5, 5, 76, h.pc.video().rows() - 4}, colors,
                                               [this](std::string_view block, HelpWindow& w) {
                                                 exported.emplace_back(block);
                                                 w.RemoveBlock();
                                                 w.Redraw();
                                                 return true;
                                               });
    EXPECT_EQ(window->status(), 0);
    return window;
  }

  std::vector<std::string> exported;
};

TEST_F(HelpWindowTest, TheTopicFaceHasTheIndexButtonTheNameAndTheKeyLine) {
  auto window = Open();
  ASSERT_EQ(window->ShowTopic(1), 0);
  EXPECT_EQ(h.Text(4, 4, 74),
            "╔═[Index]═════════════════════ Erstes Thema ═════════════════════════════╗");
  EXPECT_EQ(h.Text(5, 4, 1), "║");
  EXPECT_EQ(h.Text(5, 6, 50), "Ein gelbes, ein weißes und ein blaues Wort.       ");
  EXPECT_EQ(h.Text(6, 6, 50), "Weiter mit dem zweiten oder dem dritten Thema.    ");
  EXPECT_EQ(h.Text(22, 4, 74),
            "╚════ <F1>Index  <Alt F1>letzte Seite  <F4>Export  <F7/F8>markieren ═════╝");
  // The scroll bar on the right edge, the shadow beyond it.
  EXPECT_EQ(h.Text(5, 77, 1), "▲");
  EXPECT_EQ(h.Text(6, 77, 1), "↕");
  EXPECT_EQ(h.Text(7, 77, 1), "▒");
  EXPECT_EQ(h.Text(21, 77, 1), "▼");
  EXPECT_EQ(h.Attr(10, 78), 0x08);
  // The help colours: frame, title, the Index button's two pairs, text, the three attributes
  // and a cross reference.
  EXPECT_EQ(h.Attr(4, 4), 0x2F);
  EXPECT_EQ(h.Attr(4, 6), 0x2E);   // "["
  EXPECT_EQ(h.Attr(4, 7), 0x2F);   // "I"
  EXPECT_EQ(h.Attr(4, 35), 0x2E);  // the title
  EXPECT_EQ(h.Attr(5, 6), 0x20);
  EXPECT_EQ(h.Attr(5, 10), 0x2E);
  EXPECT_EQ(h.Attr(5, 22), 0x2F);
  EXPECT_EQ(h.Attr(5, 37), 0x21);
  EXPECT_EQ(h.Attr(6, 17), 0x9F);
  EXPECT_EQ(h.Attr(5, 77), 0x27);  // scroll bar
  // The cursor stands at the start of the text.
  EXPECT_EQ(h.pc.video().cursorRow(), 4);
  EXPECT_EQ(h.pc.video().cursorColumn(), 5);
}

TEST_F(HelpWindowTest, TheIndexFaceHasTheCloseBoxAndHilfe) {
  auto window = Open();
  ASSERT_EQ(window->ShowTopic(kIndexTopic), 0);
  EXPECT_EQ(h.Text(4, 4, 74),
            "╔═[■]════════════════════════════ Hilfe ═════════════════════════════════╗");
  EXPECT_EQ(h.Text(5, 5, 16), "  Erstes Thema  ");
  EXPECT_EQ(h.Text(6, 5, 16), "  Zweites Thema ");
  EXPECT_EQ(h.Text(7, 5, 16), "  Drittes Thema ");
  EXPECT_EQ(h.Attr(5, 6), 0x9F);  // an entry with its blanks is a cross reference
  EXPECT_EQ(h.Attr(5, 5), 0x20);
  // Every entry is as wide as the longest name (13) and a blank on each side: columns 6..20.
  for (int row : {5, 6, 7}) {
    EXPECT_EQ(h.Attr(row, 20), 0x9F) << row;
    EXPECT_EQ(h.Attr(row, 21), 0x20) << row;
  }
  EXPECT_EQ(
      h.Text(22, 4, 74), "╚" + std::string() + [] {
        std::string line;
        for (int i = 0; i < 72; ++i) line += "═";
        return line;
      }() + "╝");
  EXPECT_EQ(h.Attr(4, 6), 0x2F);  // "[" in the frame pair
  EXPECT_EQ(h.Attr(4, 7), 0x2E);  // "■" in the title pair
}

TEST_F(HelpWindowTest, ATopicWithoutANameHasAnEmptyTitle) {
  auto window = Open();
  ASSERT_EQ(window->ShowTopic(4), 0);
  EXPECT_EQ(h.Text(4, 4, 74),
            "╔═[Index]════════════════════════════════════════════════════════════════╗");
  EXPECT_EQ(h.Text(5, 6, 21), "Ein Thema ohne Namen.");
}

TEST_F(HelpWindowTest, OnTwentyEightRowsTheWindowReachesRowTwentyFive) {
  const uint8_t glyphs[256 * 14] = {};
  ASSERT_TRUE(h.pc.video().LoadUserFont(0, 14, 256, 0, true, glyphs));
  h.screen.Redetect();
  auto window = Open();
  ASSERT_EQ(window->ShowTopic(1), 0);
  EXPECT_EQ(h.Text(25, 4, 6), "╚════ ");
  EXPECT_EQ(h.Text(24, 77, 1), "▼");
}

TEST_F(HelpWindowTest, TabAndEnterFollowACrossReferenceAndAltF1GoesBack) {
  auto window = Open();
  ASSERT_EQ(window->ShowTopic(1), 0);
  Type({key::kTab, key::kTab, key::kEnter});
  EXPECT_EQ(window->Process(), help_cmd::kFollow);
  EXPECT_EQ(window->chosenTopic(), 3);
  EXPECT_EQ(window->topic(), 3);
  EXPECT_EQ(h.Text(4, 33, 15), " Drittes Thema ");
  EXPECT_EQ(h.Text(5, 6, 9), "Nur Text.");

  // Back to the first topic, where the cursor stood on the second cross reference.
  Type({key::kAltF1, key::kEsc});
  EXPECT_EQ(window->Process(), help_cmd::kClose);
  EXPECT_EQ(window->topic(), 1);
  EXPECT_EQ(window->cursor().line(), 1);
  EXPECT_EQ(window->cursor().col(), 28);
  // Shift Tab goes back, around the start to the last one.
  Type({key::kShiftTab, key::kShiftTab, key::kEsc});
  window->Process();
  EXPECT_EQ(window->cursor().col(), 28);
  // Enter elsewhere than on a cross reference does nothing.
  Type({key::kDown, key::kEnter, key::kEsc});
  EXPECT_EQ(window->Process(), help_cmd::kClose);
  EXPECT_EQ(window->topic(), 1);
}

TEST_F(HelpWindowTest, F1ShowsTheIndexAndAnEntryIsChosenWhereverTheCursorIsOnItsLine) {
  auto window = Open();
  ASSERT_EQ(window->ShowTopic(1), 0);
  Type({key::kF1, key::kDown, key::kEnd, key::kRight, key::kEnter});
  EXPECT_EQ(window->Process(), help_cmd::kFollow);
  EXPECT_EQ(window->topic(), 2);
  // Alt F1 goes back to the index, and again to the first topic; then there is nothing more.
  Type({key::kAltF1});
  Type({key::kAltF1, key::kAltF1, key::kEsc});
  window->Process();
  EXPECT_EQ(window->topic(), 1);
  EXPECT_EQ(window->history().size(), 0u);
}

TEST_F(HelpWindowTest, TheHistoryKeepsTheLastNineteenPages) {
  // Topic k leads to topic k + 1; 25 topics in all.
  std::string source;
  for (int k = 1; k <= 25; ++k) {
    source += "@topic " + std::to_string(k) + " Seite " + std::to_string(k) + "\n";
    source += k < 25 ? "{>" + std::to_string(k + 1) + ":weiter}\n" : "Ende\n";
  }
  InstallSource(source);
  auto window = Open();
  ASSERT_EQ(window->ShowTopic(1), 0);
  for (int k = 1; k < 25; ++k) {
    Type(key::kEnter);
    ASSERT_EQ(window->Process(), help_cmd::kFollow);
  }
  EXPECT_EQ(window->topic(), 25);
  EXPECT_EQ(window->history().size(), HelpHistory::kInUse);
  for (int back = 24; back >= 6; --back) {
    Type(key::kAltF1);
    Type(key::kEsc);
    window->Process();
    EXPECT_EQ(window->topic(), back);
  }
  // Pages 1..5 were dropped: Alt F1 does nothing now.
  Type({key::kAltF1, key::kEsc});
  window->Process();
  EXPECT_EQ(window->topic(), 6);
}

TEST_F(HelpWindowTest, CursorKeysScrollTheTextAndMoveTheSlider) {
  std::string source = "@topic 1 Lang\n";
  for (int k = 1; k <= 40; ++k) source += "Zeile " + std::to_string(k) + "\n";
  InstallSource(source);
  auto window = Open();
  ASSERT_EQ(window->ShowTopic(1), 0);
  // 17 rows: PgDn shows lines 18..34 with the cursor on line 18.
  Type({key::kPgDn, key::kEsc});
  window->Process();
  EXPECT_EQ(h.Text(5, 6, 8), "Zeile 18");
  EXPECT_EQ(window->cursor().line(), 17);
  Type({key::kCtrlPgDn, key::kEsc});
  window->Process();
  EXPECT_EQ(h.Text(21, 6, 8), "Zeile 40");
  EXPECT_EQ(h.Text(5, 6, 8), "Zeile 24");
  EXPECT_EQ(h.Text(20, 77, 1), "↕");  // the slider at the end of the track
  // Ctrl W scrolls one line up and takes the cursor along from the bottom row.
  Type({key::kCtrlW, key::kEsc});
  window->Process();
  EXPECT_EQ(h.Text(5, 6, 8), "Zeile 23");
  EXPECT_EQ(window->cursor().line(), 38);
  Type({key::kCtrlQ, pc::KeyOfChar('r'), key::kEsc});
  window->Process();
  EXPECT_EQ(h.Text(5, 6, 7), "Zeile 1");
  EXPECT_EQ(h.Text(6, 77, 1), "↕");
}

TEST_F(HelpWindowTest, ALongLineIsCutAndScrollsSideways) {
  InstallSource("@topic 1 Breit\n" + std::string(70, 'a') + "bcdef\n");
  auto window = Open();
  ASSERT_EQ(window->ShowTopic(1), 0);
  EXPECT_EQ(h.Text(5, 6, 70), std::string(70, 'a'));
  EXPECT_EQ(h.Text(5, 76, 1), " ");
  Type({key::kEnd, key::kEsc});
  window->Process();
  EXPECT_EQ(h.Text(5, 6, 69), std::string(64, 'a') + "bcdef");
  EXPECT_EQ(h.pc.video().cursorColumn() + 1, 75);
}

TEST_F(HelpWindowTest, F7AndF8MarkABlockThatF4HandsToTheExport) {
  auto window = Open();
  ASSERT_EQ(window->ShowTopic(1), 0);
  // From "Weiter" to just before "Dritte": the whole second line with its line end.
  Type({key::kDown, key::kF7, key::kDown, key::kF8});
  Type({key::kEsc});
  window->Process();
  EXPECT_TRUE(window->HasBlock());
  EXPECT_EQ(h.Attr(6, 6), 0x1E);  // the marked block
  EXPECT_EQ(h.Attr(6, 17), 0x1E);
  EXPECT_EQ(h.Attr(7, 6), 0x20);
  Type({key::kCtrlK, pc::KeyOfChar('h'), key::kEsc});
  window->Process();
  EXPECT_EQ(h.Attr(6, 6), 0x20);
  // Hidden, the block is not exported; shown again, it is.
  Type({key::kF4, key::kCtrlK, pc::KeyOfChar('h'), key::kF4, key::kEsc});
  window->Process();
  ASSERT_EQ(exported.size(), 1u);
  EXPECT_EQ(exported[0],
            "Weiter mit \x04\x02\x00\x05"
            "dem zweiten\x05 oder \x04\x03\x00\x05"
            "dem dritten Thema\x05.\r"s);
  EXPECT_FALSE(window->HasBlock());
  EXPECT_EQ(h.Attr(6, 6), 0x20);
}

TEST_F(HelpWindowTest, AClickOnACrossReferenceFollowsIt) {
  auto window = Open();
  ASSERT_EQ(window->ShowTopic(1), 0);
  ClickAt(5, 12);  // "gelbes": only the cursor goes there
  ClickAt(6, 20);  // "dem zweiten" from column 17
  EXPECT_EQ(window->Process(), help_cmd::kFollow);
  EXPECT_EQ(window->topic(), 2);
  // In the index a click on an entry chooses it, also on the blanks that fill it up.
  Type(key::kF1);
  ClickAt(7, 8);
  EXPECT_EQ(window->Process(), help_cmd::kFollow);
  EXPECT_EQ(window->topic(), 3);
  Type(key::kF1);
  ClickAt(5, 20);  // after "Erstes Thema", one shorter than the longest name
  EXPECT_EQ(window->Process(), help_cmd::kFollow);
  EXPECT_EQ(window->topic(), 1);
}

TEST_F(HelpWindowTest, TheScrollBarsArrowsAndTrackMoveTheCursor) {
  std::string source = "@topic 1 Lang\n";
  for (int k = 1; k <= 40; ++k) source += "Zeile " + std::to_string(k) + "\n";
  InstallSource(source);
  auto window = Open();
  ASSERT_EQ(window->ShowTopic(1), 0);
  ClickAt(21, 77);  // ▼
  ClickAt(21, 77);
  ClickAt(5, 77);  // ▲
  Type(key::kEsc);
  window->Process();
  EXPECT_EQ(window->cursor().line(), 1);
  ClickAt(20, 77);  // the end of the track
  Type(key::kEsc);
  window->Process();
  EXPECT_EQ(window->cursor().line(), 39);
  EXPECT_EQ(h.Text(21, 6, 8), "Zeile 40");
  EXPECT_EQ(h.Text(20, 77, 1), "↕");
}

TEST_F(HelpWindowTest, TheTopEdgeMovesAndTheBottomRightCornerResizesTheWindow) {
  auto window = Open();
  ASSERT_EQ(window->ShowTopic(1), 0);
  h.console.Press(4, 40);
  h.console.Move(6, 42);
  h.console.Release(6, 42);
  Type(key::kEsc);
  EXPECT_EQ(window->Process(), help_cmd::kClose);
  EXPECT_EQ(window->window().outer(), (tk::Rect{6, 6, 79, 24}));
  EXPECT_EQ(h.Text(7, 8, 6), "Ein ge");
  EXPECT_EQ(h.Text(6, 8, 7), "[Index]");
  EXPECT_EQ(h.Text(7, 79, 1), "▲");

  // Smaller by the corner: the text is laid out anew, the scroll bar follows the edge.
  h.console.Press(24, 79);
  h.console.Move(15, 50);
  h.console.Release(15, 50);
  Type(key::kEsc);
  window->Process();
  EXPECT_EQ(window->window().outer(), (tk::Rect{6, 6, 50, 15}));
  EXPECT_EQ(h.Text(7, 8, 42), "Ein gelbes, ein weißes und ein blaues Wor ");
  EXPECT_EQ(h.Text(7, 50, 1), "▲");
  EXPECT_EQ(h.Text(14, 50, 1), "▼");
  // The key line is cut to the edge.
  EXPECT_EQ(h.Text(15, 6, 45), "╚ <F1>Index  <Alt F1>letzte Seite  <F4>Expor╝");
  // The moved window still answers on its frame: the Index button at its new place.
  ClickAt(6, 9);
  EXPECT_EQ(window->Process(), help_cmd::kClick);
  EXPECT_EQ(window->ClickedRegion(), help_region::kIndexButton);
}

}  // namespace
}  // namespace vk::help
