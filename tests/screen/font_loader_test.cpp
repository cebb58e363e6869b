/*
 * Drives the screen font loader on a simulated PC, from the font file on drive C: to the video and
 * mouse state that results. A test puts a good, damaged or missing file into the temporary
 * directory behind C:, calls the loader and then compares the font number, rows, glyphs and blink
 * setting. Refused files must leave the adapter's starting state in place. The last tests cover
 * the pointer's wait glyph, which depends on both the loaded font and an enabling call made
 * beforehand.
 */
#include <fcntl.h>
#include <sys/stat.h>

#include <string>

#include <gtest/gtest.h>

#include "screen/font_file.h"
#include "screen/font_loader.h"
#include "screen/font_reader.h"
#include "screen/font_test_files.h"
#include "support/headless_pc.h"
#include "support/temp_dir.h"

namespace vk::screen {
namespace {

namespace ff = font_file;
using test::BuiltFontFile;

// A PC whose drive C: is a temporary directory that also holds the program file.
struct FontPc {
  explicit FontPc(pc::Adapter adapter, bool mouse = true)
      : h(Options(dir, adapter, mouse)), font(h.screen) {}

  // Static because it runs in the constructor's initializer list, before `h` exists. It maps C: to
  // the directory, so C:\VESKARO.DRV is the file a test writes there with dir.File.
  static test::HeadlessPcOptions Options(const test::TempDir& dir, pc::Adapter adapter,
                                         bool mouse) {
    test::HeadlessPcOptions options;
    options.adapter = adapter;
    options.mouse = mouse;
    options.drives = {{'C', dir.path()}};
    options.executable = dir.Path("veskaro");
    return options;
  }

  // The order of these members matters: `h` is built from the path of `dir`, and `font` from the
  // screen inside `h`. They are destroyed in reverse, so the directory outlasts the PC that uses
  // it.
  test::TempDir dir;
  test::HeadlessPc h;
  ScreenFont font;
};

// The starting number differs by adapter. Later tests rely on the 2 for VGA as the sign that a
// load changed nothing.
TEST(ScreenFont, StartsFromTheAdapter) {
  const struct {
    pc::Adapter adapter;
    uint8_t activeFont;
  } cases[] = {{pc::Adapter::kMda, 0},
               {pc::Adapter::kCga, 0},
               {pc::Adapter::kEga, 1},
               {pc::Adapter::kVga, 2}};
  for (const auto& c : cases) {
    FontPc f(c.adapter);
    EXPECT_EQ(f.font.activeFont(), c.activeFont) << pc::AdapterName(c.adapter);
    EXPECT_EQ(f.font.pointerChar(), 4);
    EXPECT_EQ(f.font.savedPointerChar(), 4);
    EXPECT_FALSE(f.font.pointerGlyphEnabled());
  }
}

TEST(ScreenFont, Font5GivesTwentyEightRowsOnVgaAndTwentyFiveOnEga) {
  const struct {
    pc::Adapter adapter;
    int rows;
  } cases[] = {{pc::Adapter::kVga, 28}, {pc::Adapter::kEga, 25}};
  std::string file = BuiltFontFile();
  for (const auto& c : cases) {
    SCOPED_TRACE(pc::AdapterName(c.adapter));
    FontPc f(c.adapter);
    f.dir.File("VESKARO.DRV", file);
    // A small window set beforehand, so that the checks below prove the load widened it to the
    // full screen.
    f.h.screen.SetWindow(10, 5, 20, 8);
    f.font.LoadScreenFont(5, "C:\\VESKARO.DRV");

    const pc::Video& video = f.h.pc.video();
    EXPECT_EQ(f.font.activeFont(), 5);
    EXPECT_EQ(video.rows(), c.rows);
    EXPECT_EQ(f.h.screen.Rows(), c.rows);
    EXPECT_TRUE(video.userFontLoaded());
    EXPECT_EQ(video.charHeight(), 14);
    EXPECT_FALSE(video.blink());  // bright backgrounds
    // The text window is the whole new screen, and the mouse reaches its last row.
    EXPECT_EQ(video.window().bottom, c.rows - 1);
    EXPECT_EQ(video.window().left, 0);
    // Both coordinates lie beyond the last row of either screen, so the reported row shows the
    // limit the mouse was given: 27 on VGA, 24 on EGA.
    f.h.pc.mouse().Report({pc::MouseEvent::Kind::kMove, 0, 40, 60});
    EXPECT_EQ(f.h.pc.mouse().row(), c.rows - 1);
    for (int row = 0; row < 14; ++row)
      EXPECT_EQ(video.Glyph(0x9D)[row], test::GlyphRow(file, 5, 14, 0x9D, row));
  }
}

TEST(ScreenFont, FindsTheFileByTheProgramsPathAndForcesTheExtension) {
  for (const char* path : {"", "C:\\VESKARO", "C:\\VESKARO.EXE"}) {
    SCOPED_TRACE(path);
    FontPc f(pc::Adapter::kVga);
    f.dir.File("VESKARO.DRV", BuiltFontFile());
    f.font.LoadScreenFont(5, path);
    EXPECT_EQ(f.font.activeFont(), 5);
    EXPECT_EQ(f.h.pc.video().rows(), 28);
  }
}

// VGA text has 400 scan lines and only whole rows count: 400 / 14 gives 28, 400 / 16 gives 25 and
// 400 / 8 gives 50.
TEST(ScreenFont, LoadsEachFontWithItsHeight) {
  const struct {
    int fontNo;
    int height;
    int rows;
  } cases[] = {{3, 14, 28}, {4, 16, 25}, {6, 16, 25}, {7, 8, 50}, {8, 14, 28}, {9, 16, 25}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fontNo);
    FontPc f(pc::Adapter::kVga);
    f.dir.File("VESKARO.DRV", BuiltFontFile());
    f.font.LoadScreenFont(c.fontNo, "C:\\VESKARO.DRV");
    EXPECT_EQ(f.font.activeFont(), c.fontNo);
    EXPECT_EQ(f.h.pc.video().charHeight(), c.height);
    EXPECT_EQ(f.h.pc.video().rows(), c.rows);
  }
}

// A second load after other code changed the character generator brings font 5 back.
TEST(ScreenFont, LoadingAgainRestoresFont5AndTheRows) {
  FontPc f(pc::Adapter::kVga);
  std::string file = BuiltFontFile();
  f.dir.File("VESKARO.DRV", file);
  f.font.LoadScreenFont(5, "C:\\VESKARO.DRV");
  // 256 glyphs of 16 rows, all 0xAA. They go straight to the video adapter, past `f.font`, so the
  // second load must program the font again and may not skip the work because font 5 was loaded
  // before.
  std::vector<uint8_t> other(256 * 16, 0xAA);
  f.h.pc.video().LoadUserFont(0, 16, 256, 0, true, other.data());
  ASSERT_EQ(f.h.pc.video().rows(), 25);
  f.font.LoadScreenFont(5, "C:\\VESKARO.DRV");
  EXPECT_EQ(f.h.pc.video().rows(), 28);
  EXPECT_EQ(f.h.pc.video().Glyph('A')[5], test::GlyphRow(file, 5, 14, 'A', 5));
}

// Takes the file by value, so the caller's good copy stays intact for the next case. `offset` must
// lie inside the file.
std::string WithByte(std::string file, size_t offset, char value) {
  file[offset] = value;
  return file;
}

// Files the loader must leave alone: the screen stays as it was.
TEST(ScreenFont, RejectsWhatIsNoUsableFontFile) {
  std::string good = BuiltFontFile();
  ASSERT_EQ(good.size(), ff::kFileSize);
  // Each entry spoils a good file in one way. For the height byte, 16 is the largest that fits, as
  // 256 glyphs then take 4,096 bytes; 20 would need 5,120.
  const struct {
    const char* name;
    std::string content;
  } cases[] = {
      {"empty file", ""},
      {"length byte 17", WithByte(good, 0, 17)},
      {"signature without its length byte", good.substr(1)},
      {"other signature text", WithByte(good, 10, 'f')},
      // Cut before font 5's height byte: the height counts as 0 and is never programmed.
      {"cut before font 5", good.substr(0, ff::kFont5Height)},
      // A height byte above 16 would read past the 4,097-byte block.
      {"height byte 20", WithByte(good, ff::kFont5Height, 20)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FontPc f(pc::Adapter::kVga);
    f.dir.File("VESKARO.DRV", c.content);
    f.font.LoadScreenFont(5, "C:\\VESKARO.DRV");
    EXPECT_EQ(f.font.activeFont(), 2);
    EXPECT_EQ(f.h.pc.video().rows(), 25);
    EXPECT_FALSE(f.h.pc.video().userFontLoaded());
    EXPECT_TRUE(f.h.pc.video().blink());
  }
}

// Three separate PCs, one for each reason: no such file, a directory of that name, and free memory
// one byte short of the file's size. The loader has to give up without an error reaching the
// caller.
TEST(ScreenFont, WithoutAFileNothingChanges) {
  FontPc missing(pc::Adapter::kVga);
  missing.font.LoadScreenFont(5, "C:\\VESKARO.DRV");
  FontPc directory(pc::Adapter::kVga);
  directory.dir.Dir("VESKARO.DRV");
  directory.font.LoadScreenFont(5, "C:\\VESKARO.DRV");
  FontPc noRoom(pc::Adapter::kVga);
  noRoom.dir.File("VESKARO.DRV", BuiltFontFile());
  noRoom.h.pc.SetMaxAvail(ff::kFileSize - 1);
  noRoom.font.LoadScreenFont(5, "C:\\VESKARO.DRV");
  for (FontPc* f : {&missing, &directory, &noRoom}) {
    EXPECT_EQ(f->font.activeFont(), 2);
    EXPECT_EQ(f->h.pc.video().rows(), 25);
    EXPECT_FALSE(f->h.pc.video().userFontLoaded());
  }
}

// The cut keeps 66 * 14 = 924 glyph bytes, which are characters 0 to 65. 'A' (65) is thus the last
// whole glyph and 'B' (66) the first one missing.
TEST(ScreenFont, UsesAShortFileWithTheRightSignatureAsFarAsItGoes) {
  std::string good = BuiltFontFile();
  // Font 5's height byte and its first 66 characters; the rest counts as zero.
  std::string cut = good.substr(0, ff::BlockOffset(5) + 66 * 14);
  FontPc f(pc::Adapter::kVga);
  f.dir.File("VESKARO.DRV", cut);
  f.font.LoadScreenFont(5, "C:\\VESKARO.DRV");
  EXPECT_EQ(f.font.activeFont(), 5);
  EXPECT_EQ(f.h.pc.video().rows(), 28);
  const pc::Video& video = f.h.pc.video();
  EXPECT_EQ(video.Glyph('A')[5], test::GlyphRow(good, 5, 14, 'A', 5));
  // Without a dot in the good file's 'B', the blank rows below would prove nothing.
  ASSERT_NE(test::GlyphRow(good, 5, 14, 'B', 5), 0);
  for (int row = 0; row < 14; ++row) EXPECT_EQ(video.Glyph('B')[row], 0);
}

TEST(ReadFontFile, IgnoresBytesAfterTheLayoutAndUnknownFontNumbers) {
  FontPc f(pc::Adapter::kVga);
  std::string good = BuiltFontFile();
  f.dir.File("VESKARO.DRV", good + std::string(100, '\x7F'));
  // A value no font has, so the 16 below must have been written by the call.
  uint8_t height = 99;
  FontGlyphs glyphs;
  ASSERT_TRUE(ReadFontFile(f.h.pc, 9, "C:\\VESKARO.DRV", height, glyphs));
  EXPECT_EQ(height, 16);
  // Font 9 is the last in the layout, so its block ends on the good file's last byte and the 100
  // added bytes stay outside.
  EXPECT_EQ(glyphs[ff::kBlockSize - 1], static_cast<uint8_t>(good.back()));
  // The numbers just outside 3 to 9, and 0. A refused number also sets the height to 0, so the 16
  // from the successful read does not linger, and leaves no DOS error behind.
  for (int fontNo : {0, 2, 10}) {
    EXPECT_FALSE(ReadFontFile(f.h.pc, fontNo, "C:\\VESKARO.DRV", height, glyphs));
    EXPECT_EQ(height, 0);
  }
  EXPECT_EQ(f.h.pc.dos().LastError(), 0);
}

struct timespec AccessTime(const std::string& path) {
  struct stat st {};
  stat(path.c_str(), &st);
  return st.st_atim;
}

// On an adapter without a character generator the file is not even opened: its access time
// stays (the VGA run shows that a read would move it).
TEST(ScreenFont, MonochromeAndCgaNeverReadTheFile) {
  const struct {
    pc::Adapter adapter;
    bool read;
  } cases[] = {{pc::Adapter::kMda, false}, {pc::Adapter::kCga, false}, {pc::Adapter::kVga, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(pc::AdapterName(c.adapter));
    FontPc f(c.adapter);
    std::string path = f.dir.File("VESKARO.DRV", BuiltFontFile());
    // Under Linux's usual relatime rule a read moves the access time only if it is not later than
    // the modification time or is a day old. An access time of 1 second after the epoch meets that
    // and is also easy to recognise: any other value means the file was read.
    struct timespec times[2] = {{1, 0}, {0, UTIME_NOW}};  // atime long before mtime
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    f.font.LoadScreenFont(5, "C:\\VESKARO.DRV");
    EXPECT_EQ(AccessTime(path).tv_sec != 1, c.read);
    EXPECT_EQ(f.h.pc.video().userFontLoaded(), c.read);
    EXPECT_EQ(f.h.pc.video().rows(), c.read ? 28 : 25);
  }
}

// --- the pointer's wait glyph ----------------------------------------------------------------

TEST(ScreenFont, WaitGlyphOnlyWithAFontFiveToNineAndWhenEnabled) {
  FontPc f(pc::Adapter::kVga);
  f.dir.File("VESKARO.DRV", BuiltFontFile());
  pc::Mouse& mouse = f.h.pc.mouse();
  // Enabling alone changes nothing visible; the flag stays set across the loads below, and each
  // later call decides by the font active at that moment.
  f.font.EnablePointerGlyph();
  f.font.UseFontPointerGlyph();  // no font loaded yet
  EXPECT_EQ(f.font.pointerChar(), 4);
  EXPECT_EQ(mouse.pointerChar(), 4);

  f.font.LoadScreenFont(3, "C:\\VESKARO.DRV");  // font 3 has no wait glyph
  f.font.UseFontPointerGlyph();
  EXPECT_EQ(f.font.pointerChar(), 4);

  f.font.LoadScreenFont(5, "C:\\VESKARO.DRV");
  f.font.UseFontPointerGlyph();
  EXPECT_EQ(f.font.pointerChar(), 0x9D);
  EXPECT_EQ(mouse.pointerChar(), 0x9D);
  // The attribute is the same before and after the restore, so only the character is exchanged and
  // the pointer keeps its colour.
  EXPECT_EQ(mouse.pointerAttr(), 0x4F);
  f.font.RestorePointerGlyph();
  EXPECT_EQ(f.font.pointerChar(), 4);
  EXPECT_EQ(mouse.pointerChar(), 4);
  EXPECT_EQ(mouse.pointerAttr(), 0x4F);
}

// The flag starts off, so even with a suitable font loaded the call must leave both the stored
// character and the mouse pointer alone.
TEST(ScreenFont, WaitGlyphNeedsThePointerGlyphEnabled) {
  FontPc f(pc::Adapter::kVga);
  f.dir.File("VESKARO.DRV", BuiltFontFile());
  f.font.LoadScreenFont(5, "C:\\VESKARO.DRV");
  f.font.UseFontPointerGlyph();
  EXPECT_EQ(f.font.pointerChar(), 4);
  EXPECT_EQ(f.h.pc.mouse().pointerChar(), 4);
}

TEST(ScreenFont, WaitGlyphWithoutMouseChangesOnlyThePointerCharacter) {
  FontPc f(pc::Adapter::kEga, /*mouse=*/false);
  f.dir.File("VESKARO.DRV", BuiltFontFile());
  f.font.EnablePointerGlyph();
  f.font.LoadScreenFont(5, "C:\\VESKARO.DRV");
  // Distinctive values put in first, so that any write to the mouse would show. The font object
  // still records 0x9D as its own pointer character, while the mouse keeps 0x01 and 0x11.
  f.h.pc.mouse().SetTextPointer(0x01, 0x11);
  f.font.UseFontPointerGlyph();
  EXPECT_EQ(f.font.pointerChar(), 0x9D);
  EXPECT_EQ(f.h.pc.mouse().pointerChar(), 0x01);
  EXPECT_EQ(f.h.pc.mouse().pointerAttr(), 0x11);
}

}  // namespace
}  // namespace vk::screen
