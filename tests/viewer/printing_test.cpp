// Printing to LPT1 (a file here): the whole file with its notice, the marked block through the
// display mask, and what the user sees when the printer cannot be used.
#include <string>

#include "viewer_fixture.h"

namespace vk::viewer::test {
namespace {

using host::AttrAt;
using host::TextAt;

const std::string kText = "Zeile 1\r\n\x84rger\tund \x94l\r\nZeile 3\r\n";

TEST_F(ViewerTest, TheBlockGoesOutByteForByteThroughTheDisplayMaskTheWholeFileUnchanged) {
  const struct {
    const char* name;
    std::vector<pc::KeyCode> keys;
    std::string printed;
  } cases[] = {
      {"F7 F8 on one line: that line with its break",
       {key::kDown, key::kF7, key::kF8, key::kCtrlK, Letter('p')},
       "\x84rger\tund \x94l\r\n"},
      {"7-bit display: 84 hex goes out as 04 hex",
       {key::kCtrlQ, Letter('h'), key::kDown, key::kF7, key::kF8, key::kCtrlK, key::kCtrlP},
       "\x04rger\tund \x14l\r\n"},
      {"to the end of the bottom line",
       {key::kDown, key::kCtrlK, Letter('b'), key::kCtrlB, Letter('k'), key::kCtrlK, Letter('P')},
       "\x84rger\tund \x94l\r\nZeile 3\r\n"},
      {"the whole file, also with 7-bit display", {key::kCtrlQ, Letter('h'), key::kCtrlP}, kText},
      {"the whole file in hex display", {key::kAltH, key::kCtrlP}, kText},
      {"no block", {key::kCtrlK, Letter('p')}, ""},
      {"block display off",
       {key::kF7, key::kDown, key::kF8, key::kCtrlK, Letter('h'), key::kCtrlK, Letter('p')},
       ""},
      {"end not after begin",
       {key::kDown, key::kF8, key::kDown, key::kF7, key::kCtrlK, Letter('p')},
       ""},
      {"the block is gone after Alt H",
       {key::kF7, key::kF8, key::kAltH, key::kCtrlK, Letter('p')},
       ""},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    out.File("lpt1.out", "");
    for (const pc::KeyCode key : k.keys) console.Key(key);
    ViewFileWith(kText);
    EXPECT_EQ(Printed(), k.printed);
    EXPECT_EQ(console.stepsLeft(), 0u);  // no box stood in the way
  }
}

TEST_F(ViewerTest, TheWholeFileIsPrintedBehindItsNoticeFor666MillisecondsMore) {
  Keys({key::kCtrlP});
  const std::size_t after = Look();
  ViewFileWith(kText);
  ASSERT_EQ(console.pauses().size(), 1u);
  EXPECT_EQ(console.pauses()[0].ms, 666);
  const pc::Video& v = console.pauses()[0].screen;
  // Four lines, the longest of 26: the frame 25..55 by 9..16, the lines centred on column 40.
  EXPECT_EQ(TextAt(v, 9, 25, 31), "╔" + Repeat("═", 29) + "╗");
  EXPECT_EQ(TextAt(v, 11, 27, 26), "...drucke Datei »C:\\A.TXT«");
  EXPECT_EQ(TextAt(v, 12, 36, 9), "auf LPT1!");
  EXPECT_EQ(TextAt(v, 14, 29, 23), "Einen kleinen Moment...");
  EXPECT_EQ(TextAt(v, 16, 25, 1), "╚");
  EXPECT_EQ(AttrAt(v, 11, 30), 0x4E);
  EXPECT_EQ(Printed(), kText);
  // The viewer stays where it was, the notice gone.
  EXPECT_EQ(AreaRow(Seen(after), 1), Padded("Zeile 1"));
  EXPECT_FALSE(host::ScreenContains(Seen(after), "drucke"));
}

TEST_F(ViewerTest, ALongNameIsCutInTheNoticeButTheFileIsPrintedWhole) {
  const std::string dir =
      "C:\\VERZEICH\\UNTERVER\\NOCHEINS\\UNDNOCH\\TIEFERNO\\GANZUNTE\\HIERLIEG\\NOCHMEHR";
  c.File("VERZEICH/UNTERVER/NOCHEINS/UNDNOCH/TIEFERNO/GANZUNTE/HIERLIEG/NOCHMEHR/DATEI.TXT", kText);
  const std::string path = dir + "\\DATEI.TXT";
  ASSERT_GT(path.size(), 79u);
  Keys({key::kCtrlP, key::kEsc});
  View(path);
  ASSERT_EQ(console.pauses().size(), 1u);
  const std::string line = "...drucke Datei »"_cp + path;
  EXPECT_EQ(Bytes(console.pauses()[0].screen, 11, 10, 60), line.substr(0, 60));
  EXPECT_EQ(Printed(), kText);
}

struct PrinterCase {
  const char* name;
  std::string target;
  pc::KeyCode printKey;  // Ctrl P, or the block's P after Ctrl K
  const char* message;
};

struct BrokenPrinterTest : ViewerTest, ::testing::WithParamInterface<PrinterCase> {
  BrokenPrinterTest() : ViewerTest(GetParam().target) {}
};

TEST_P(BrokenPrinterTest, AFailedPrintSaysSoInAnErrorBox) {
  const PrinterCase& k = GetParam();
  if (k.printKey == key::kCtrlP) {
    Keys({key::kCtrlP});
  } else {
    Keys({key::kF7, key::kF8, key::kCtrlK, Letter('p')});
  }
  const std::size_t box = Look();
  Keys({key::kEnter});
  const std::size_t after = Look();
  ViewFileWith(kText);
  EXPECT_TRUE(host::ScreenContains(Seen(box), k.message)) << host::ScreenDump(Seen(box));
  EXPECT_EQ(AttrAt(Seen(box), 10, 25), 0x4E);  // scheme 3
  EXPECT_FALSE(host::ScreenContains(Seen(box), "drucke Datei"));
  EXPECT_EQ(AreaRow(Seen(after), 1), Padded("Zeile 1"));
}

INSTANTIATE_TEST_SUITE_P(
    Printer, BrokenPrinterTest,
    ::testing::Values(
        PrinterCase{"FileCannotOpen", "/nonexistent-dir/lpt1", key::kCtrlP,
                    "Datei kann nicht geöffnet werden"},
        PrinterCase{"FileCannotWrite", "/dev/full", key::kCtrlP, "Fehler beim Schreiben der Datei"},
        PrinterCase{"BlockCannotOpen", "/nonexistent-dir/lpt1", 'p',
                    "Datei kann nicht geöffnet werden"},
        PrinterCase{"BlockCannotWrite", "/dev/full", 'p', "Fehler beim Schreiben der Datei"}),
    [](const ::testing::TestParamInfo<PrinterCase>& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace vk::viewer::test
