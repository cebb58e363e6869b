#include "host/consoles/batch_console.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "codepage/cp437.h"
#include "pc/keyboard.h"
#include "pc/mouse.h"

namespace vk::host {
namespace {

TEST(BatchConsole, AWaitForAKeyReadsEscAndPollsFindNothing) {
  BatchConsole console;
  pc::Keyboard keyboard;
  pc::Mouse mouse;
  EXPECT_FALSE(console.mousePresent());
  console.PumpInput(keyboard, mouse, 0);
  EXPECT_TRUE(keyboard.Empty());
  console.PumpInput(keyboard, mouse, -1);
  ASSERT_EQ(keyboard.size(), 1u);
  EXPECT_EQ(keyboard.Pop(), pc::key::kEsc);
}

TEST(BatchConsole, DelaysAdvanceTheTickWithoutWaiting) {
  BatchConsole console;
  auto before = std::chrono::steady_clock::now();
  uint64_t tick = console.TickMs();
  console.SleepMs(60'000);
  EXPECT_GE(console.TickMs(), tick + 60'000);
  EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(5));
}

TEST(BatchConsole, NowIsTheLocalTime) {
  BatchConsole console;
  std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_r(&t, &local);
  pc::DateTime now = console.Now();
  EXPECT_EQ(now.year, local.tm_year + 1900);
  EXPECT_EQ(now.weekday, local.tm_wday);
}

// What Finish prints for a screen.
std::string FinishOutput(const pc::Video& video) {
  char* buffer = nullptr;
  std::size_t size = 0;
  std::FILE* out = open_memstream(&buffer, &size);
  if (out == nullptr) return "(no memory stream)";
  BatchConsole(pc::Adapter::kVga, out).Finish(video);
  std::fclose(out);
  std::string text(buffer, size);
  std::free(buffer);
  return text;
}

TEST(BatchConsole, FinishPrintsTheScreenAsPlainText) {
  pc::Video video(pc::Adapter::kVga);
  video.Teletype("VESKARO  Ver 3.80\r\n\r\n"_cp);
  video.PutChar(1, 3, 0xC4, 0x1F);  // a box line in colour comes out as its glyph
  video.PutChar(5, 0, 'x', 0x07);
  video.SetCursor(7, 0);
  EXPECT_EQ(FinishOutput(video), "VESKARO  Ver 3.80\n   ─\n\n\n\nx\n\n");
}

TEST(BatchConsole, FinishEndsAtTheLastTextOrTheCursor) {
  pc::Video video(pc::Adapter::kVga);
  video.PutChar(2, 0, 'a', 0x07);
  video.SetCursor(0, 5);
  EXPECT_EQ(FinishOutput(video), "\n\na\n");
  video.Fill(0, 0, 24, 79, pc::Cell{' ', 0x07});
  EXPECT_EQ(FinishOutput(video), "") << "an empty cursor row adds no line";
  video.SetCursor(0, 0);
  video.Teletype("VESKARO\r\n"_cp);
  EXPECT_EQ(FinishOutput(video), "VESKARO\n") << "no blank line after the exit text";
  video.SetCursor(16, 0);
  EXPECT_EQ(FinishOutput(video), "VESKARO\n" + std::string(15, '\n'))
      << "the rows above the cursor";
}

TEST(BatchConsole, ReportedLinesGoToStandardErrorInUtf8) {
  char* buffer = nullptr;
  std::size_t size = 0;
  std::FILE* err = open_memstream(&buffer, &size);
  ASSERT_NE(err, nullptr);
  char* outBuffer = nullptr;
  std::size_t outSize = 0;
  std::FILE* out = open_memstream(&outBuffer, &outSize);
  ASSERT_NE(out, nullptr);
  {
    BatchConsole console(pc::Adapter::kVga, out, err);
    console.Report("Laufwerk Q: ist nicht vorhanden!"_cp);
    console.Report("Größe"_cp);
  }
  std::fclose(err);
  std::fclose(out);
  EXPECT_EQ(std::string(buffer, size), "Laufwerk Q: ist nicht vorhanden!\nGröße\n");
  EXPECT_EQ(outSize, 0u) << "nothing on standard output";
  std::free(buffer);
  std::free(outBuffer);
}

TEST(BatchConsoleDeathTest, ExitEndsTheProcessWithTheCode) {
  EXPECT_EXIT(BatchConsole().Exit(3), ::testing::ExitedWithCode(3), "");
}

}  // namespace
}  // namespace vk::host
