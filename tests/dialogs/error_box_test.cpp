/*
 * Runs ErrorBox on a simulated console and checks its place, its colours and what ends it.
 * ErrorBox returns only once it is answered, so the tests queue keys and clicks first. By the time
 * it returns the old screen is back, so the box itself is read from the picture that ScreenShowing
 * finds by a text in it.
 */
#include "dialogs/error_box.h"

#include <string>

#include "dialogs_fixture.h"
#include "host/consoles/screen_text.h"

namespace vk::dialogs {
namespace {

namespace key = pc::key;
using host::AttrAt;
using host::TextAt;

struct ErrorBoxTest : test::DialogsTest {
  const std::string line38 = std::string(38, 'a');
  const std::string line44 = std::string(44, 'b');
};

// The longer line sets the width, 44 + 4 = 48. A line starts at 16 + 48 div 2 - length div 2,
// which is 21 for 38 characters and 18 for 44.
TEST_F(ErrorBoxTest, TwoLinesOf38And44GiveWidth48AndTheOkButtonOnRowFive) {
  const std::vector<pc::Cell> before = Cells();
  Type(key::kEnter);
  ErrorBox(kit, line38, line44, "", "", 3);
  EXPECT_EQ(Cells(), before);

  // Interior: columns 16..64, rows 9..14.
  const pc::Video& v = ScreenShowing(line44);
  EXPECT_EQ(TextAt(v, 8, 15, 6), "┌─[■]─");
  EXPECT_EQ(TextAt(v, 8, 60, 6), "─────┐");
  EXPECT_EQ(TextAt(v, 15, 15, 3), "└──");
  EXPECT_EQ(TextAt(v, 10, 21, 38), line38);
  EXPECT_EQ(TextAt(v, 11, 18, 44), line44);
  EXPECT_EQ(TextAt(v, 13, 36, 8), "   Ok   ");  // interior column 21
  EXPECT_EQ(TextAt(v, 14, 37, 8), "▀▀▀▀▀▀▀▀");
  EXPECT_EQ(AttrAt(v, 10, 16), 0x4E);
  EXPECT_EQ(AttrAt(v, 8, 15), 0x4F);
  EXPECT_EQ(AttrAt(v, 13, 36), 0x8F);  // the focused button
  EXPECT_EQ(AttrAt(v, 14, 37), 0x40);  // its shadow on the window's background
  EXPECT_EQ(AttrAt(v, 9, 66), 0x08);   // the window's shadow
}

// The interior starts three rows above half the screen height: 28 div 2 - 3 = 11 here, 25 div 2 -
// 3 = 9 on 25 rows. The button keeps interior row 5, so it moves from row 13 to 15.
TEST_F(ErrorBoxTest, OnATwentyEightRowScreenTheBoxMovesDown) {
  const uint8_t glyphs[256 * 14] = {};
  ASSERT_TRUE(h.pc.video().LoadUserFont(0, 14, 256, 0, true, glyphs));
  h.screen.Redetect();
  Type(key::kEsc);
  ErrorBox(kit, line38, line44, "", "", 3);
  const pc::Video& v = ScreenShowing(line44);
  EXPECT_EQ(TextAt(v, 10, 15, 3), "┌─[");  // the interior from row 14 - 3
  EXPECT_EQ(TextAt(v, 15, 36, 8), "   Ok   ");
}

TEST_F(ErrorBoxTest, TheOkButtonFollowsTheLinesAndFourEmptyLinesLeaveItAlone) {
  Type(key::kEnter);
  ErrorBox(kit, "erste", "zweite", "", "", 3);
  const pc::Video& v = ScreenShowing("zweite");
  EXPECT_EQ(TextAt(v, 10, 38, 5), "erste");  // interior 35..45 from row 9
  EXPECT_EQ(TextAt(v, 11, 37, 6), "zweite");
  EXPECT_EQ(TextAt(v, 13, 36, 8), "   Ok   ");  // n = 2: row 5, column 10 div 2 - 3

  // The first box showed "Ok" as well, so its pictures must go before ScreenShowing looks for that
  // text.
  h.console.Forget();
  Type(key::kEnter);
  ErrorBox(kit, "", "", "", "", 3);
  const pc::Video& empty = ScreenShowing("Ok");
  EXPECT_EQ(TextAt(empty, 11, 36, 8), "   Ok   ");  // interior row 3, 36..44 wide enough
  EXPECT_EQ(h.console.pending(), 0u);
}

TEST_F(ErrorBoxTest, EndsOnOkEscTheHotKeyAndTheCloseBoxButNotOnOtherKeysOrClicks) {
  const struct {
    const char* how;
    bool click;
    pc::KeyCode key;
  } ways[] = {{"Enter", false, key::kEnter},
              {"Esc", false, key::kEsc},
              {"O", false, pc::KeyOfChar('o')},
              {"Alt-O", false, key::kAltO},
              {"close box", true, 0}};
  for (const auto& way : ways) {
    const std::vector<pc::Cell> before = Cells();
    h.console.Key(pc::KeyOfChar('o'));  // typed before the box opened: dropped
    // F1, x and a click inside the box must be swallowed without ending it; only the input queued
    // after them does.
    Type(key::kF1);
    Type(pc::KeyOfChar('x'));
    ClickAt(10, 30);
    if (way.click) {
      ClickAt(8, 18);
    } else {
      Type(way.key);
    }
    ErrorBox(kit, line38, line44, "", "", 3);
    EXPECT_EQ(h.console.pending(), 0u) << way.how;
    EXPECT_EQ(Cells(), before) << way.how;
    EXPECT_FALSE(h.screen.KeyPressed());
  }
}

}  // namespace
}  // namespace vk::dialogs
