/*
 * Checks where NoticeWindow stands and that closing it gives the screen back. Init already fixes
 * the place, Show draws the window and Close restores the cells.
 */
#include "dialogs/notice_window.h"

#include "codepage/cp437.h"
#include "dialogs/message_box.h"
#include "dialogs_fixture.h"

namespace vk::dialogs {
namespace {

struct NoticeWindowTest : test::DialogsTest {
  NoticeWindow notice{kit};
  // _cp turns ü into one CP437 character, so the first line is 22 cells wide, outer blanks
  // included.
  void InitReport() { notice.Init("  Erstelle Report für "_cp, " 12 Dateien...  ", "", "", 0); }
};

TEST_F(NoticeWindowTest, TwoLinesOnTwentyFiveRowsSpanRowsTenToFifteen) {
  const std::vector<pc::Cell> before = Cells();
  InitReport();
  EXPECT_EQ(notice.left(), 27);
  EXPECT_EQ(notice.right(), 53);
  // The frame starts two rows above half the height, 25 div 2 - 2 = 10, or 12 on 28 rows. Two
  // lines need six rows with the frame and a blank row above and below.
  EXPECT_EQ(notice.top(), 10);
  EXPECT_EQ(notice.bottom(), 15);
  notice.Show();
  EXPECT_EQ(h.Text(10, 27, 27), "╔═════════════════════════╗");
  EXPECT_EQ(h.Text(12, 29, 22), "  Erstelle Report für ");
  EXPECT_EQ(h.Text(13, 32, 16), " 12 Dateien...  ");
  EXPECT_EQ(h.Text(15, 27, 27), "╚═════════════════════════╝");
  EXPECT_EQ(h.Attr(12, 35), 0x70);
  EXPECT_EQ(h.Attr(16, 30), 0x08);

  // A box runs on top of it; closing both in turn gives the screen back.
  MessageBox box(kit);
  box.AddLine("Report");
  Type(pc::key::kEsc);
  EXPECT_EQ(box.Run(), 4);
  // The box goes first: it was opened over the notice and restores what it covered.
  box.Done();
  EXPECT_EQ(h.Text(12, 29, 22), "  Erstelle Report für ");
  notice.Close();
  EXPECT_EQ(Cells(), before);
}

TEST_F(NoticeWindowTest, OnTwentyEightRowsItStandsLower) {
  const uint8_t glyphs[256 * 14] = {};
  ASSERT_TRUE(h.pc.video().LoadUserFont(0, 14, 256, 0, true, glyphs));
  h.screen.Redetect();
  InitReport();
  EXPECT_EQ(notice.top(), 12);
  EXPECT_EQ(notice.bottom(), 17);
}

}  // namespace
}  // namespace vk::dialogs
