/*
 * Queues keys, text and clicks on a headless console, then runs EditLine or EditLineInWindow,
 * which read them until the edit is accepted or cancelled. Each queued run therefore finishes with
 * Enter, Esc or a right click. The answer string carries over between calls, so a later edit
 * starts from the last accepted text.
 */
#include "toolkit/edit_line.h"

#include <gtest/gtest.h>

#include "toolkit/fixture.h"

namespace vk::tk {
namespace {

namespace key = pc::key;

TEST(EditLine, EnterTakesTheEditedTextAndEscKeepsTheOldOne) {
  vk::test::HeadlessPc h;
  LinePrompt line;
  line.row = 12;
  line.col = 30;
  line.prompt = "Zeilennummer: ";
  line.width = 6;
  line.maxLength = 6;
  std::string answer = "17";
  h.console.Text("2");
  h.console.Keys({key::kEnter});
  EXPECT_TRUE(EditLine(h.screen, line, answer));
  EXPECT_EQ(answer, "2");  // the preselected answer was replaced
  EXPECT_EQ(h.Text(12, 30, 20), "Zeilennummer: 2     ");

  h.console.Keys({key::kBackspace, key::kEsc});
  EXPECT_FALSE(EditLine(h.screen, line, answer));
  EXPECT_EQ(answer, "2");

  // The edit makes "20" and then "0" of the "2", but the right click cancels like Esc, so the next
  // call starts from "2" again.
  h.console.Keys({key::kEnd, pc::KeyOfChar('0'), key::kHome, key::kDel});
  h.console.Click(12, 30, pc::kRightButton);
  EXPECT_FALSE(EditLine(h.screen, line, answer));

  h.console.Click(12, 45);  // after the "2": the cursor goes to the end of the text
  h.console.Text("5");
  h.console.Keys({key::kEnter});
  EXPECT_TRUE(EditLine(h.screen, line, answer));
  EXPECT_EQ(answer, "25");
}

TEST(EditLine, InItsOwnWindowItRestoresTheScreen) {
  vk::test::HeadlessPc h;
  test::FillPattern(h.pc.video());
  auto before = test::Snapshot(h.pc.video());
  std::string answer = "abc";
  // F1 neither ends the edit nor changes the text, so Enter still accepts "abcd".
  h.console.Keys({key::kEnd, pc::KeyOfChar('d'), key::kF1, key::kEnter});
  EXPECT_TRUE(EditLineInWindow(h.screen, test::TestColors(), Rect{20, 10, 60, 14}, "", "Name: ", 10,
                               20, answer));
  EXPECT_EQ(answer, "abcd");
  EXPECT_EQ(test::Snapshot(h.pc.video()), before);
}

}  // namespace
}  // namespace vk::tk
