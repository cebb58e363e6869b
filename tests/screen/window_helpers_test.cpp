/*
 * Checks how windows, dialogs and the mouse pointer come out on a headless PC, by reading back
 * characters, attributes, hit regions and the virtual clock. The tests build a Kit, work through
 * its window kit or screen and compare the result cell by cell. Text, Char, Attr and HitTest take
 * the row first, while the functions that open windows take left, top, right, bottom. A window
 * that cannot be opened comes back as null, so that is checked before the window is used.
 */
#include "screen/window_helpers.h"

#include <gtest/gtest.h>

#include "screen/colors.h"
#include "support/headless_pc.h"

namespace vk::screen {
namespace {

struct Kit {
  explicit Kit(test::HeadlessPcOptions options = {})
      : h(options), font(h.screen), kit(h.screen, font) {}
  // The order of these members matters: font takes h.screen, kit takes h.screen and font, and C++
  // builds members in the order of their declaration. Destruction runs backwards, so the PC
  // outlives both.
  test::HeadlessPc h;
  ScreenFont font;
  WindowKit kit;
};

TEST(WindowKit, StartUpState) {
  Kit k;
  EXPECT_TRUE(k.font.pointerGlyphEnabled());
  EXPECT_EQ(k.kit.stageDelayMs(), 5);
  EXPECT_EQ(k.kit.scrollArrows(), (ScrollArrows{0x11, 0x10, 0x1E, 0x1F}));
  EXPECT_EQ(k.kit.colors(), DefaultColors());
  EXPECT_EQ(k.kit.dialogColors(), DefaultDialogColors());
  EXPECT_EQ(k.kit.lastDiscardedKey(), pc::key::kNone);
  EXPECT_EQ(k.kit.noticeMouseButtons(), 0);
  EXPECT_TRUE(k.kit.helpText().empty());
}

// Two keys wait before the call. Afterwards the queue is empty and the second one, Enter, is
// remembered rather than the first.
TEST(WindowKit, DiscardKeysDropsWhatWasTypedAheadAndKeepsTheLast) {
  Kit k;
  k.h.console.Keys({pc::KeyOfChar('a'), pc::key::kEnter});
  k.kit.DiscardKeys();
  EXPECT_FALSE(k.h.screen.KeyPressed());
  EXPECT_EQ(k.kit.lastDiscardedKey(), pc::key::kEnter);
}

TEST(OpenPlainWindow, InteriorLiesOneInsideTheFrameCorners) {
  Kit k;
  tk::ColorSet colors = SchemeColors(kSchemeGrey);
  auto w = OpenPlainWindow(k.kit, 30, 10, 50, 15, " Titel ", colors);
  ASSERT_NE(w, nullptr);
  // The numbers given are the corners of the frame itself, so 30..50 by 10..15 leaves 31..49 by
  // 11..14 inside. OpenDialogWindow takes the interior instead.
  EXPECT_EQ(w->interior(), (tk::Rect{31, 11, 49, 14}));
  EXPECT_EQ(k.h.Text(10, 30, 21), "╔══════ Titel ══════╗");
  EXPECT_EQ(k.h.Text(13, 30, 21), "║                   ║");
  EXPECT_EQ(k.h.Text(15, 30, 21), "╚═══════════════════╝");
  EXPECT_EQ(k.h.Attr(10, 30), 0x7F);  // frame
  // The title's seven characters leave 12 of the 19 columns between the corners, six on each side,
  // so column 37 is its leading blank.
  EXPECT_EQ(k.h.Attr(10, 37), 0x70);  // title
  EXPECT_EQ(k.h.Attr(12, 31), 0x70);  // interior
  EXPECT_EQ(k.h.Attr(11, 51), 0x08);  // shadow, two columns right
  EXPECT_EQ(k.h.Attr(11, 52), 0x08);
  EXPECT_EQ(k.h.Attr(16, 32), 0x08);       // and one row below
  EXPECT_FALSE(k.h.pc.mouse().visible());  // hidden before, hidden after: the counter is back
}

TEST(OpenPlainWindow, OpensWithTheKitsStageDelay) {
  Kit k;
  const tk::ColorSet colors = SchemeColors(kSchemeGrey);
  uint64_t start = k.h.console.nowMs();
  auto slow = OpenPlainWindow(k.kit, 30, 10, 50, 15, "", colors);
  ASSERT_NE(slow, nullptr);
  EXPECT_EQ(slow->stageDelay(), 5);
  // Opening costs virtual time, one delay per stage, so the difference is exact and needs no
  // tolerance.
  EXPECT_EQ(k.h.console.nowMs() - start, static_cast<uint64_t>(5 * slow->Stages()));

  k.kit.SetStageDelay(0);
  start = k.h.console.nowMs();
  auto fast = OpenPlainWindow(k.kit, 2, 2, 20, 8, "", colors);
  ASSERT_NE(fast, nullptr);
  EXPECT_EQ(k.h.console.nowMs(), start);
}

TEST(OpenPlainWindow, AWindowOffTheScreenRingsAndSaysSoOnStandardOutput) {
  Kit k;
  auto w = OpenPlainWindow(k.kit, 70, 10, 90, 15, "", SchemeColors(kSchemeGrey));
  EXPECT_EQ(w, nullptr);
  ASSERT_EQ(k.h.console.tones().size(), 1u);
  EXPECT_TRUE(k.h.Shows("Fehler beim Öffnen von RawWindow!")) << k.h.Dump();
  EXPECT_EQ(k.h.Char(10, 70), ' ');  // nothing drawn
}

TEST(OpenDialogWindow, TitleShadowCloseBoxAndDragLineWithinTheLimits) {
  Kit k;
  auto dialog = OpenDialogWindow(k.kit, 21, 8, 60, 12, " Suchen ", SchemeColors(kSchemeGrey),
                                 SchemeDialogColors(kSchemeGrey));
  ASSERT_NE(dialog, nullptr);
  tk::Window& w = dialog->window();
  // An interior of 21..60 by 8..12 puts the frame at columns 20..61 and rows 7..13, so the title
  // line is read in row 7.
  EXPECT_EQ(w.interior(), (tk::Rect{21, 8, 60, 12}));
  EXPECT_EQ(w.stageDelay(), 5);
  EXPECT_TRUE(w.shadow());
  EXPECT_EQ(w.header(), " Suchen ");
  dialog->Draw();
  EXPECT_EQ(k.h.Text(7, 20, 6), "┌─[■]─");
  for (int col = 22; col <= 24; ++col) EXPECT_EQ(w.HitTest(7, col), kRegionDialogClose) << col;
  for (int col : {20, 21, 25, 40, 61}) EXPECT_EQ(w.HitTest(7, col), tk::kDragRegion) << col;
  EXPECT_EQ(w.HitTest(8, 30), 0);

  w.MoveTo(-5, 1);  // the menu bar's row stays free
  EXPECT_EQ(w.outer().left, 1);
  EXPECT_EQ(w.outer().top, 2);
  w.MoveTo(200, 200);
  // A move beyond the limits is clamped, not refused. The frame stops at the last column and row,
  // and no columns are kept back for the shadow.
  EXPECT_EQ(w.outer().right, 80);
  EXPECT_EQ(w.outer().bottom, 25);
}

TEST(OpenDialogWindow, NoTitleLeavesTheFrameLineEmptyAndAFailedDialogIsNotHandedOut) {
  Kit k;
  auto dialog = OpenDialogWindow(k.kit, 21, 8, 60, 12, "", SchemeColors(kSchemeGrey),
                                 SchemeDialogColors(kSchemeGrey));
  ASSERT_NE(dialog, nullptr);
  dialog->Draw();
  // Column 25 is the first one after the close box: 36 line characters reach column 60 and the
  // corner stands in 61.
  EXPECT_EQ(k.h.Text(7, 25, 37), "────────────────────────────────────┐");
  EXPECT_EQ(OpenDialogWindow(k.kit, 21, 8, 90, 12, "", SchemeColors(kSchemeGrey),
                             SchemeDialogColors(kSchemeGrey)),
            nullptr);
}

TEST(AddCloseBox, BracketsInTheFrameColourAndTheSquareInTheTitleColour) {
  Kit k;
  tk::ColorSet colors = SchemeColors(kSchemeError);
  tk::Window w(k.h.screen, tk::Rect{21, 6, 40, 9}, colors);
  // 13 is the region number the box answers with in its three columns. This window has no drag
  // region, so the frame cells beside the box give 0.
  AddCloseBox(w, 13);
  w.Draw();
  EXPECT_EQ(k.h.Text(5, 20, 6), "┌─[■]─");
  EXPECT_EQ(k.h.Attr(5, 22), 0x4F);
  EXPECT_EQ(k.h.Attr(5, 23), 0x4E);
  EXPECT_EQ(k.h.Attr(5, 24), 0x4F);
  EXPECT_EQ(w.HitTest(5, 21), 0);
  for (int col = 22; col <= 24; ++col) EXPECT_EQ(w.HitTest(5, col), 13) << col;
  EXPECT_EQ(w.HitTest(5, 25), 0);
  EXPECT_EQ(w.HitTest(6, 23), 0);
}

TEST(SetMouseColors, PointerCharactersInTheMousePointerPair) {
  const struct {
    pc::Adapter adapter;
    bool mouse;
    bool set;
    uint8_t attr;
  } cases[] = {{pc::Adapter::kVga, true, true, 0x4F},
               {pc::Adapter::kMda, true, true, 0x07},
               {pc::Adapter::kVga, false, false, 0}};
  for (const auto& c : cases) {
    test::HeadlessPcOptions options;
    options.adapter = c.adapter;
    options.mouse = c.mouse;
    Kit k(options);
    tk::CommandMap map;
    SetMouseColors(k.h.screen, map, DefaultColors());
    EXPECT_EQ(map.pointer().set, c.set);
    // Without a mouse the pointer entry stays unset, and its other fields are not compared.
    if (!c.set) continue;
    EXPECT_EQ(map.pointer().normal, 0x04);
    EXPECT_EQ(map.pointer().moving, 0x12);
    EXPECT_EQ(map.pointer().resizing, 0xF1);
    EXPECT_EQ(map.pointer().attr, c.attr);
  }
}

}  // namespace
}  // namespace vk::screen
