/*
 * Checks how long TimedNotice stays, what ends it early and what it leaves behind. The notice is
 * gone when the call returns, so its look is read from the picture ScreenShowing finds. Times come
 * from the simulated console clock and can be compared exactly.
 */
#include "dialogs/timed_notice.h"

#include "codepage/cp437.h"
#include "dialogs/message_box.h"
#include "dialogs_fixture.h"
#include "host/consoles/screen_text.h"

namespace vk::dialogs {
namespace {

using host::AttrAt;
using host::TextAt;

struct TimedNoticeTest : test::DialogsTest {
  // The tests expect exactly 1000 or 10 ms, so no stage delay may add to them.
  TimedNoticeTest() { kit.SetStageDelay(0); }
  void Loaded(bool interruptible = true) {
    TimedNotice(kit, " ", "Setupdatei wurde geladen", " ", "", 1000, interruptible, 0);
  }
};

TEST_F(TimedNoticeTest, TheLoadedNoticeIsTwentyEightWideAndSevenRowsHigh) {
  const std::vector<pc::Cell> before = Cells();
  const uint64_t start = h.console.nowMs();
  Loaded();
  EXPECT_EQ(h.console.nowMs() - start, 1000u);  // 100 waits of 10 ms
  EXPECT_EQ(Cells(), before);
  EXPECT_EQ(h.pc.video().cursorShape(), pc::CursorShape::kNormal);

  // Frame 26..54 × 10..16; the lines from interior row 2 on, centred.
  const pc::Video& v = ScreenShowing("Setupdatei wurde geladen");
  EXPECT_EQ(TextAt(v, 10, 26, 29), "╔═══════════════════════════╗");
  EXPECT_EQ(TextAt(v, 16, 26, 29), "╚═══════════════════════════╝");
  // The 24 characters stand in 27 columns; of the three blanks left over, one goes before the text
  // and two after it.
  EXPECT_EQ(TextAt(v, 13, 27, 27), " Setupdatei wurde geladen  ");
  EXPECT_EQ(TextAt(v, 12, 27, 27), std::string(27, ' '));
  EXPECT_EQ(AttrAt(v, 13, 30), 0x70);
  EXPECT_EQ(AttrAt(v, 10, 26), 0x7F);
  EXPECT_EQ(AttrAt(v, 11, 55), 0x08);
  EXPECT_EQ(v.cursorShape(), pc::CursorShape::kHidden);
}

TEST_F(TimedNoticeTest, AKeyEndsItAtOnceAndIsNotSeenByTheNextWindow) {
  Type(pc::KeyOfChar('x'));
  const uint64_t start = h.console.nowMs();
  Loaded();
  // The key is already waiting, yet one wait of 10 ms passes before it ends the notice.
  EXPECT_EQ(h.console.nowMs() - start, 10u);
  EXPECT_EQ(h.console.pending(), 0u);
  EXPECT_FALSE(h.screen.KeyPressed());

  // Without interruption the key waits out the time and is dropped all the same.
  Type(pc::KeyOfChar('x'));
  const uint64_t again = h.console.nowMs();
  Loaded(false);
  EXPECT_EQ(h.console.nowMs() - again, 1000u);
  EXPECT_FALSE(h.screen.KeyPressed());
}

TEST_F(TimedNoticeTest, AClickEndsItAndDoesNotReachTheNextBox) {
  ClickAt(5, 5);
  Loaded();
  EXPECT_EQ(h.console.pending(), 0u);
  EXPECT_FALSE(h.pc.mouse().HasEvent());
  // The click is used up as an event, but the kit still tells which button ended the notice.
  EXPECT_EQ(kit.noticeMouseButtons(), pc::kLeftButton);

  // The next box sees only what comes after.
  MessageBox box(kit);
  box.AddLine("danach");
  Type(pc::key::kEsc);
  EXPECT_EQ(box.Run(), 4);
}

}  // namespace
}  // namespace vk::dialogs
