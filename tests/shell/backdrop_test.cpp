/*
 * Checks the patterned screen behind the program's windows and the screen left at exit.
 * BackdropInit picks the style from the weekday and the adapter, saves the text attribute and
 * mode, and clears the screen; BackdropDraw then fills the rectangle, and BackdropDone uses the
 * saved values to put things back. One Backdrop object carries this state through the calls, so
 * they must come in that order. The results are read from the simulated video memory, mouse and
 * virtual clock.
 */
#include "shell/backdrop.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "pc/keys.h"
#include "screen/font_loader.h"
#include "shell/exit_text.h"
#include "support/headless_pc.h"

namespace vk::shell {
namespace {

// The last field is the weekday, with 0 for Sunday. The style depends on it, so a changed date
// needs its weekday changed too.
constexpr pc::DateTime kSunday{2026, 12, 27, 10, 0, 0, 0, 0};
constexpr pc::DateTime kWednesday{2026, 12, 23, 10, 0, 0, 0, 3};

struct BackdropPc {
  BackdropPc(pc::Adapter adapter, const pc::DateTime& now, bool mouse = true)
      : h(Options(adapter, now, mouse)), font(h.screen) {
    // The toolkit's start shows the pointer once; the backdrop hides and shows it around its
    // writes.
    h.screen.ShowMouse();
  }

  // Static because it runs in the constructor's initializer list, before h exists.
  static test::HeadlessPcOptions Options(pc::Adapter adapter, const pc::DateTime& now, bool mouse) {
    test::HeadlessPcOptions options;
    options.adapter = adapter;
    options.mouse = mouse;
    options.start = now;
    options.drives = {{'C', "/"}};
    return options;
  }

  // Puts a 14-line font into the character generator, as the font loader does on VGA.
  void UseFourteenLineFont() {
    // One byte per glyph row, 14 rows for each of 256 characters, with the same bar in each, since
    // the tests need the font's height and not its look.
    std::vector<uint8_t> glyphs(256 * 14, 0x18);
    h.pc.video().LoadUserFont(0, 14, 256, 0, true, glyphs.data());
    // The font changes the number of rows behind the screen object's back. On VGA the 400 scan
    // lines hold 28 rows of 14, and without this call Rows would not be sure to follow.
    h.screen.Redetect();
  }

  test::HeadlessPc h;
  screen::ScreenFont font;
  Backdrop backdrop;
};

struct StyleCase {
  const char* name;
  pc::Adapter adapter;
  pc::DateTime now;
  bool fourteenLines;
  int rows;
  uint8_t fillChar;
  uint8_t fillAttr;
  uint8_t pointerAttr;
};

TEST(Backdrop, FillsTheWholeScreenInTheStyleOfTheDayAndScreen) {
  const StyleCase cases[] = {
      {"colour, Sunday", pc::Adapter::kVga, kSunday, false, 25, 0xB1, 0x6E, 0x4F},
      {"colour, Wednesday, 28 rows", pc::Adapter::kVga, kWednesday, true, 28, 0xB1, 0x5F, 0x4F},
      {"colour, Sunday, 28 rows", pc::Adapter::kVga, kSunday, true, 28, 0xB1, 0x6E, 0x4F},
      {"EGA, Wednesday", pc::Adapter::kEga, kWednesday, false, 25, 0xB1, 0x5F, 0x4F},
      {"monochrome, Sunday", pc::Adapter::kMda, kSunday, false, 25, 0xB0, 0x70, 0x07},
      {"monochrome, Wednesday", pc::Adapter::kMda, kWednesday, false, 25, 0xB0, 0x70, 0x07},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    BackdropPc b(c.adapter, c.now);
    if (c.fourteenLines) b.UseFourteenLineFont();
    // These two writes leave traces on purpose: the attribute must turn up in savedTextAttr, and
    // the text at row 3, column 3 must be gone after BackdropInit.
    b.h.screen.SetTextAttr(0x1E);
    b.h.screen.WriteAt("Rest", 3, 3, 0x4E);
    const int mode = b.h.pc.video().mode();
    BackdropInit(b.h.screen, 1, 1, 80, b.h.screen.Rows(), b.backdrop);

    EXPECT_EQ(b.backdrop.fillChar, c.fillChar);
    EXPECT_EQ(b.backdrop.fillAttr, c.fillAttr);
    EXPECT_EQ(b.backdrop.savedTextAttr, 0x1E);
    EXPECT_EQ(b.backdrop.savedMode, mode);
    EXPECT_EQ(b.backdrop.bottom, c.rows);
    EXPECT_EQ(b.h.screen.TextAttr(), 0x07);
    EXPECT_FALSE(b.h.pc.video().blink());  // bright backgrounds
    EXPECT_EQ(b.h.Char(3, 3), ' ');        // cleared
    EXPECT_EQ(b.h.Attr(3, 3), 0x07);

    const uint64_t start = b.h.console.nowMs();
    BackdropDraw(b.h.screen, b.font, b.backdrop);
    // Drawing takes 5 virtual milliseconds per row, which makes 125 for 25 rows and 140 for 28.
    EXPECT_EQ(b.h.console.nowMs() - start, 5u * static_cast<uint64_t>(c.rows));
    ASSERT_EQ(b.h.pc.video().rows(), c.rows);
    for (int row = 1; row <= c.rows; ++row) {
      for (int col = 1; col <= 80; ++col) {
        ASSERT_EQ(b.h.Char(row, col), c.fillChar) << row << "," << col;
        ASSERT_EQ(b.h.Attr(row, col), c.fillAttr) << row << "," << col;
      }
    }
    const pc::Mouse& mouse = b.h.pc.mouse();
    // No font file is loaded here, so this is the pointer character ScreenFont starts with.
    EXPECT_EQ(mouse.pointerChar(), 4);
    EXPECT_EQ(mouse.pointerAttr(), c.pointerAttr);
    EXPECT_TRUE(mouse.visible());
  }
}

TEST(Backdrop, FillsOnlyItsRectangle) {
  BackdropPc b(pc::Adapter::kVga, kWednesday);
  // The numbers are left, top, right, bottom, both ends included: columns 5..10 give six cells in
  // each of rows 3 and 4.
  BackdropInit(b.h.screen, 5, 3, 10, 4, b.backdrop);
  BackdropDraw(b.h.screen, b.font, b.backdrop);
  EXPECT_EQ(b.h.Row(2), std::string(80, ' '));
  EXPECT_EQ(b.h.Row(3), std::string(4, ' ') + "▒▒▒▒▒▒" + std::string(70, ' '));
  EXPECT_EQ(b.h.Row(4), std::string(4, ' ') + "▒▒▒▒▒▒" + std::string(70, ' '));
  EXPECT_EQ(b.h.Row(5), std::string(80, ' '));
}

TEST(Backdrop, PointerShowsTheFontsPointerCharacter) {
  BackdropPc b(pc::Adapter::kVga, kWednesday);
  // A different pointer is set first, so the checks below cannot pass on a value that was there
  // already.
  b.h.pc.mouse().SetTextPointer(0x01, 0x11);
  BackdropInit(b.h.screen, 1, 1, 80, 25, b.backdrop);
  BackdropDraw(b.h.screen, b.font, b.backdrop);
  EXPECT_EQ(b.h.pc.mouse().pointerChar(), b.font.pointerChar());
  EXPECT_EQ(b.h.pc.mouse().pointerAttr(), 0x4F);
}

TEST(Backdrop, WithoutMouseTheBackdropIsDrawnAlike) {
  BackdropPc b(pc::Adapter::kVga, kSunday, /*mouse=*/false);
  BackdropInit(b.h.screen, 1, 1, 80, 25, b.backdrop);
  BackdropDraw(b.h.screen, b.font, b.backdrop);
  // The bottom right corner is enough to show that the fill ran to its end in Sunday's colour.
  EXPECT_EQ(b.h.Attr(25, 80), 0x6E);
  EXPECT_FALSE(b.h.pc.mouse().visible());
}

// --- the exit screen -------------------------------------------------------------------------

struct ExitCase {
  const char* name;
  pc::Adapter adapter;
  bool fourteenLines;
  uint8_t textAttr;
};

TEST(ExitScreen, WipesRestoresTheModeAndLeavesTheExitText) {
  const ExitCase cases[] = {
      {"VGA with the 28-row font", pc::Adapter::kVga, true, 0x0E},
      {"EGA", pc::Adapter::kEga, false, 0x0E},
      {"monochrome", pc::Adapter::kMda, false, 0x07},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    BackdropPc b(c.adapter, kWednesday);
    // Taken before the font is loaded and the backdrop set up, since this is the mode the exit has
    // to return to.
    const int startMode = b.h.pc.video().mode();
    b.h.screen.SetTextAttr(0x1B);
    if (c.fourteenLines) b.UseFourteenLineFont();
    const int rows = b.h.screen.Rows();
    BackdropInit(b.h.screen, 1, 1, 80, rows, b.backdrop);
    BackdropDraw(b.h.screen, b.font, b.backdrop);
    // Hidden so that the normal cursor shape expected after BackdropDone must come from that call.
    b.h.screen.HideCursor();
    // Typed ahead and never read, to show that the exit throws waiting keys away.
    b.h.console.Keys({pc::key::kEnter, pc::key::kEsc, pc::KeyOfChar('x')});

    const uint64_t start = b.h.console.nowMs();
    BackdropDone(b.h.screen, ExitText(), b.backdrop);

    // The wipe is timed by the rows in use before the mode is restored: with the 14-line font that
    // is 28 rows and 140 ms, although the screen has 25 rows afterwards.
    EXPECT_EQ(b.h.console.nowMs() - start, 5u * static_cast<uint64_t>(rows));
    const pc::Video& video = b.h.pc.video();
    EXPECT_EQ(video.mode(), startMode);
    EXPECT_EQ(video.rows(), 25);
    EXPECT_FALSE(video.userFontLoaded());
    EXPECT_TRUE(video.blink());
    EXPECT_EQ(video.cursorShape(), pc::CursorShape::kNormal);
    EXPECT_FALSE(b.h.pc.mouse().visible());

    const std::string text = ExitText();
    EXPECT_EQ(text.rfind("VESKARO  Ver 3.80/C1-1193", 0), 0u);
    EXPECT_EQ(b.h.Text(1, 1, static_cast<int>(text.size())), text);
    for (int col = 1; col <= static_cast<int>(text.size()); ++col)
      EXPECT_EQ(b.h.Attr(1, col), c.textAttr) << col;
    for (int row = 2; row <= 25; ++row) {
      EXPECT_EQ(b.h.Row(row), std::string(80, ' ')) << row;
      EXPECT_EQ(b.h.Attr(row, 40), 0x07) << row;
    }
    // The line was ended: the shell's prompt follows in column 1 of row 2.
    EXPECT_EQ(video.cursorRow(), 1);
    EXPECT_EQ(video.cursorColumn(), 0);
    // The attribute set before BackdropInit is back, although the cleared rows are in 0x07 and the
    // exit text has its own colour.
    EXPECT_EQ(b.h.screen.TextAttr(), 0x1B);
    // Nothing typed during the program reaches the command line.
    EXPECT_FALSE(b.h.pc.KeyAvailable());
    // KeyAvailable asks the PC, pending counts what the console has not yet handed over. Both must
    // be empty, or a key could still arrive later.
    EXPECT_EQ(b.h.console.pending(), 0u);
  }
}

TEST(ExitScreen, AnEmptyTextLeavesTheScreenBlank) {
  BackdropPc b(pc::Adapter::kVga, kSunday);
  b.UseFourteenLineFont();
  BackdropInit(b.h.screen, 1, 1, 80, 28, b.backdrop);
  BackdropDraw(b.h.screen, b.font, b.backdrop);
  BackdropDone(b.h.screen, "", b.backdrop);
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(b.h.Row(row), std::string(80, ' ')) << row;
  // With no text no line is ended either, so the cursor stays in the top left corner instead of
  // moving to row 2.
  EXPECT_EQ(b.h.pc.video().cursorRow(), 0);
  EXPECT_EQ(b.h.pc.video().cursorColumn(), 0);
}

}  // namespace
}  // namespace vk::shell
