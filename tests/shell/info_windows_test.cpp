// The windows of the " Info " pull-down on the headless console: the text and the graphic
// program information with their help key and fonts, and the clock over virtual seconds.
#include "shell/info_windows.h"

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "host/consoles/headless_console.h"
#include "host/consoles/screen_text.h"
#include "pc/keys.h"
#include "pc/pc.h"
#include "screen/font_loader.h"
#include "screen/font_test_files.h"
#include "screen/window_kit.h"
#include "shell/logo_font.h"
#include "support/drive_c.h"
#include "support/screen_reading.h"
#include "support/temp_dir.h"
#include "toolkit/screen.h"

namespace vk::shell {
namespace {

namespace key = pc::key;

// Keys handed over one at a time, each when the program waits for one (so a box that drops
// the keys typed ahead does not drop it); keys and clicks due at a virtual time; and the clock
// lines of every picture shown.
class InfoConsole : public host::HeadlessConsole {
 public:
  using HeadlessConsole::HeadlessConsole;

  void Answer(pc::KeyCode k, std::function<void()> before = nullptr) {
    answers_.push_back({k, std::move(before)});
  }
  void KeyAt(uint64_t ms, pc::KeyCode k) { timed_.push_back({ms, k, false}); }
  void ClickAt(uint64_t ms) { timed_.push_back({ms, key::kNone, true}); }
  std::size_t answersLeft() const { return answers_.size(); }
  const std::vector<std::string>& clockLines() const { return clockLines_; }
  const pc::Video& firstClockScreen() const { return *firstClockScreen_; }

  void PumpInput(pc::Keyboard& keyboard, pc::Mouse& mouse, int waitMs) override {
    while (!timed_.empty() && timed_.front().ms <= nowMs()) {
      if (timed_.front().click) {
        Click(20, 40);
      } else {
        Key(timed_.front().key);
      }
      timed_.pop_front();
    }
    if (waitMs < 0 && keyboard.Empty() && pending() == 0 && !answers_.empty()) {
      Reply reply = std::move(answers_.front());
      answers_.pop_front();
      if (reply.before) reply.before();
      Key(reply.key);
    }
    HeadlessConsole::PumpInput(keyboard, mouse, waitMs);
  }

  void Present(const pc::Video& video, const pc::Mouse& mouse, bool force) override {
    const std::string line =
        host::TextAt(video, 11, 35, 12) + "|" + host::TextAt(video, 12, 35, 22);
    if (line.find("Uhr") != std::string::npos &&
        (clockLines_.empty() || clockLines_.back() != line)) {
      if (clockLines_.empty()) firstClockScreen_ = video;
      clockLines_.push_back(line);
    }
    HeadlessConsole::Present(video, mouse, force);
  }

 private:
  struct Reply {
    pc::KeyCode key;
    std::function<void()> before;
  };
  struct Timed {
    uint64_t ms;
    pc::KeyCode key;
    bool click;
  };
  std::deque<Reply> answers_;
  std::deque<Timed> timed_;
  std::vector<std::string> clockLines_;
  std::optional<pc::Video> firstClockScreen_;
};

// The program's state around the windows, on drive C: with the program's font file.
struct InfoRig : vk::test::ScreenReading<InfoRig> {
  explicit InfoRig(pc::DateTime start = host::HeadlessConsole::Options{}.start)
      : console(host::HeadlessConsole::Options{.start = start}),
        pc(console, vk::test::DriveC(c), {}) {}

  void UseProgramFont() {
    c.File("VESKARO.DRV", vk::test::BuiltFontFile());
    font.LoadScreenFont(5, "C:\\VESKARO.DRV");
    ASSERT_EQ(screen.Rows(), 28);
  }
  InfoEnvironment Environment() {
    return InfoEnvironment{kit, programDir, [this](int topic) {
                             helpTopics.push_back(topic);
                             if (atHelp) atHelp();
                           }};
  }
  // Whether the character generator holds the logo font's glyph for a code, or font 5's.
  bool ShowsLogoGlyph(uint8_t code) const {
    return std::memcmp(pc.video().Glyph(code), &kLogoFont[code * kLogoFontHeight],
                       kLogoFontHeight) == 0;
  }
  bool ShowsFont5Glyph(uint8_t code) const {
    const std::string file = vk::test::BuiltFontFile();
    for (int r = 0; r < kLogoFontHeight; ++r)
      if (pc.video().Glyph(code)[r] != vk::test::GlyphRow(file, 5, 14, code, r)) return false;
    return true;
  }

  vk::test::TempDir c;
  InfoConsole console;
  pc::Pc pc;
  tk::Screen screen{pc};
  screen::ScreenFont font{screen};
  screen::WindowKit kit{screen, font};
  std::string programDir = "C:";
  std::vector<int> helpTopics;
  std::function<void()> atHelp;
};

// A code the logo uses (its first piece).
uint8_t LogoCode() {
  for (std::string_view row : kLogoRows)
    for (char ch : row)
      if (ch != ' ') return static_cast<uint8_t>(ch);
  return 0;
}

TEST(ProgramInfo, TheTextWindowAndItsHelp) {
  InfoRig rig;
  std::string shown;
  rig.console.Answer(key::kF1, [&] { shown = rig.Dump(); });
  rig.console.Answer(key::kEsc, [&] { EXPECT_TRUE(rig.Shows(" Programminfo ")); });
  InfoEnvironment env = rig.Environment();
  ShowProgramInfo(env);
  EXPECT_NE(shown.find(" Programminfo "), std::string::npos) << shown;
  EXPECT_NE(shown.find("   Programm : VESKARO"), std::string::npos) << shown;
  EXPECT_NE(shown.find("   Version  : Ver 3.80/C1-1193"), std::string::npos) << shown;
  EXPECT_NE(shown.find("Lizenz: MIT"), std::string::npos) << shown;
  EXPECT_EQ(rig.helpTopics, std::vector<int>{kInfoHelpTopic});
  EXPECT_FALSE(rig.Shows("Programminfo"));
  EXPECT_EQ(rig.console.answersLeft(), 0u);
}

// The logo in its band, in the logo font; around the help window and afterwards the normal
// font; and nothing else on the screen uses a code of the logo's pieces.
TEST(ProgramInfo, TheGraphicWindowShowsTheLogoInItsOwnFont) {
  InfoRig rig;
  rig.UseProgramFont();
  rig.c.File("VESKARO.HLP", "OPH1");
  const uint8_t code = LogoCode();
  ASSERT_NE(code, 0);
  std::set<uint8_t> logoCodes;
  for (std::string_view row : kLogoRows)
    for (char ch : row)
      if (ch != ' ') logoCodes.insert(static_cast<uint8_t>(ch));

  int logoRow = 0;
  rig.console.Answer(key::kF1, [&] {
    EXPECT_TRUE(rig.ShowsLogoGlyph(code));
    for (int row = 1; row <= 28; ++row) {
      for (int col = 1; col <= 80; ++col) {
        const uint8_t ch = rig.Char(row, col);
        if (ch == code && logoRow == 0) logoRow = row;
        const bool inLogo = logoRow != 0 && row >= logoRow && row < logoRow + 4;
        if (!inLogo) {
          EXPECT_EQ(logoCodes.count(ch), 0u) << "row " << row << " col " << col;
        }
      }
    }
  });
  rig.atHelp = [&] {
    EXPECT_TRUE(rig.ShowsFont5Glyph(code));
    EXPECT_EQ(rig.screen.Rows(), 28);
    EXPECT_FALSE(rig.Shows("VESKARO  Ver"));  // the box is out of the help window's way
  };
  rig.console.Answer(key::kEsc, [&] {
    EXPECT_TRUE(rig.ShowsLogoGlyph(code));  // back after the help window
    // The band: the blank row above the logo, the logo rows and the notice line, in 0x8F.
    ASSERT_NE(logoRow, 0);
    EXPECT_EQ(rig.Attr(logoRow - 1, 40), 0x8F);
    EXPECT_EQ(rig.Attr(logoRow + 3, 40), 0x8F);
    EXPECT_EQ(rig.Attr(logoRow + 5, 40), 0x70);  // the maker's notice in the box's colour
    EXPECT_NE(rig.Row(logoRow + 6).find("VESKARO  Ver 3.80/C1-1193"), std::string::npos)
        << rig.Dump();
  });
  InfoEnvironment env = rig.Environment();
  ShowGraphicInfo(env);
  EXPECT_EQ(rig.helpTopics, std::vector<int>{kInfoHelpTopic});
  EXPECT_TRUE(rig.ShowsFont5Glyph(code));
  EXPECT_EQ(rig.screen.Rows(), 28);
  EXPECT_EQ(rig.console.answersLeft(), 0u);
}

TEST(ProgramInfo, WithoutAHelpFileTheGraphicWindowIgnoresF1) {
  InfoRig rig;
  rig.UseProgramFont();
  rig.console.Answer(key::kF1);
  rig.console.Answer(key::kEsc, [&] { EXPECT_TRUE(rig.ShowsLogoGlyph(LogoCode())); });
  InfoEnvironment env = rig.Environment();
  ShowGraphicInfo(env);
  EXPECT_TRUE(rig.helpTopics.empty());
  EXPECT_TRUE(rig.ShowsFont5Glyph(LogoCode()));
}

// The clock runs from 23:59:58 on New Year's Eve into the new year (the shorter date leaves
// nothing of the longer one behind); other keys are ignored, Esc ends it, and the key typed with
// it is not left for the menu.
TEST(DateTime, TheClockRunsUntilEnterOrEscOrAClick) {
  const pc::DateTime newYearsEve{2026, 12, 31, 23, 59, 58, 0, 4};
  {
    InfoRig rig(newYearsEve);
    rig.console.KeyAt(500, pc::KeyOfChar('x'));
    rig.console.KeyAt(900, key::kF1);
    rig.console.KeyAt(3020, key::kEsc);
    rig.console.KeyAt(3020, pc::KeyOfChar('y'));
    ShowDateTime(rig.kit);
    EXPECT_EQ(rig.console.clockLines(),
              (std::vector<std::string>{
                  "23:59:58 Uhr|Donnerstag, 31.12.2026", "23:59:59 Uhr|Donnerstag, 31.12.2026",
                  "00:00:00 Uhr|Freitag, 01.01.2027   ", "00:00:01 Uhr|Freitag, 01.01.2027   "}));
    EXPECT_GE(rig.console.nowMs(), 3020u);
    EXPECT_LT(rig.console.nowMs(), 3200u);
    EXPECT_FALSE(rig.pc.KeyAvailable());
    EXPECT_FALSE(rig.Shows("Uhrzeit - Datum"));
  }
  InfoRig rig(newYearsEve);
  rig.console.ClickAt(1200);
  ShowDateTime(rig.kit);
  EXPECT_GE(rig.console.nowMs(), 1200u);
  EXPECT_LT(rig.console.nowMs(), 1400u);
  EXPECT_EQ(rig.console.clockLines().size(), 2u);
}

// The box fills interior columns 22..61 and rows 10..15, without a close box; the values stand
// behind the labels in column 35, in the prompt colour.
TEST(DateTime, TheBoxAndItsLines) {
  InfoRig rig;
  rig.console.KeyAt(100, key::kEnter);
  ShowDateTime(rig.kit);
  ASSERT_FALSE(rig.console.clockLines().empty());
  const pc::Video& v = rig.console.firstClockScreen();
  EXPECT_EQ(host::TextAt(v, 9, 21, 42), "┌─────────── Uhrzeit - Datum ────────────┐");
  EXPECT_EQ(host::TextAt(v, 11, 22, 40), "     Zeit  : 10:00:00 Uhr               ");
  EXPECT_EQ(host::TextAt(v, 12, 22, 40), "     Datum : Mittwoch, 23.12.2026       ");
  EXPECT_EQ(host::TextAt(v, 16, 21, 1), "└");
  EXPECT_EQ(host::AttrAt(v, 11, 35), 0x70);
}

}  // namespace
}  // namespace vk::shell
