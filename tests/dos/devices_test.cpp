// The character devices: NUL and the printer ports, in every directory.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>

#include "dos/host_tree.h"

namespace vk::dos::test {
namespace {

using ::testing::ElementsAre;

// True only if the device opens, takes the whole text and closes without an error.
bool Print(Dos& dos, std::string_view device, std::string_view text) {
  const int handle = dos.Create(device);
  if (handle < 0) return false;
  const bool written =
      dos.Write(handle, text.data(), text.size()) == static_cast<int64_t>(text.size());
  // Close stands first in the condition, so the handle is closed even after a short write.
  return dos.Close(handle) && written;
}

TEST(Devices, NulIsInEveryDirectoryWithOrWithoutExtension) {
  HostTree tree;
  tree.Dir("sub");
  Dos dos(ConfigOn(tree));
  for (const char* nul : {"NUL", "C:\\NUL", "C:\\SUB\\NUL.TXT", "c:\\sub\\nul.bak"}) {
    const int handle = dos.Create(nul);
    ASSERT_GE(handle, 0) << nul;
    EXPECT_EQ(dos.Write(handle, "gone", 4), 4);
    char byte = 0;
    EXPECT_EQ(dos.Read(handle, &byte, 1), 0);
    EXPECT_TRUE(dos.Close(handle));
    // Starts as 0xFF so that the 0 checked below must have been written by the call.
    uint8_t attributes = 0xFF;
    EXPECT_TRUE(dos.GetAttributes(nul, attributes));
    EXPECT_EQ(attributes, 0);
    EXPECT_FALSE(dos.Delete(nul));
    EXPECT_EQ(dos.TakeError(), kAccessDenied);
  }
  EXPECT_THAT(Find(dos, "C:\\SUB\\*.*"), ElementsAre(".", ".."));  // nothing was made
  EXPECT_FALSE(tree.Exists("NUL"));
  // The device exists only in directories that exist: a missing one gives an error as for a normal
  // file.
  EXPECT_EQ(dos.Create("C:\\NONE\\NUL"), -1);
  EXPECT_EQ(dos.TakeError(), kPathNotFound);
  FindRecord record;
  // The extension is ignored and the record carries the bare device name. The pattern NU? further
  // down would match the name, but wildcards do not find devices.
  ASSERT_TRUE(dos.FindFirst("C:\\SUB\\NUL.X", 0, record));
  EXPECT_EQ(record.name, "NUL");
  EXPECT_EQ(record.attr, attr::kDevice);
  EXPECT_FALSE(dos.FindFirst("C:\\SUB\\NU?", attr::kAll, record));
}

TEST(Devices, PrinterPortsAppendToTheirFiles) {
  HostTree tree;
  tree.File("lpt1.out", "before:");
  Config config = ConfigOn(tree);
  // Index 0 is LPT1, for which PRN is another name, and index 2 is LPT3. LPT2 stays unset and is
  // therefore not ready.
  config.lpt[0] = tree.Path("lpt1.out");
  config.lpt[2] = tree.Path("lpt3.out");
  Dos dos(config);
  EXPECT_TRUE(Print(dos, "LPT1", "one,"));
  EXPECT_TRUE(Print(dos, "C:\\PRN.TXT", "two,"));
  const int appended = dos.Open("lpt1", Access::kWrite);
  ASSERT_GE(appended, 0);
  // The seek succeeds but does not move the output: the next bytes still land after "two,", just
  // as Create keeps the "before:" already in the file.
  EXPECT_EQ(dos.Seek(appended, 0, SeekFrom::kStart), 0);
  EXPECT_EQ(dos.Write(appended, "\x84\r\n", 3), 3);  // bytes go out unchanged
  dos.Close(appended);
  EXPECT_EQ(tree.Read("lpt1.out"), "before:one,two,\x84\r\n");
  EXPECT_TRUE(Print(dos, "LPT3", "three"));
  EXPECT_EQ(tree.Read("lpt3.out"), "three");
  EXPECT_EQ(dos.Create("LPT2"), -1);
  EXPECT_EQ(dos.TakeError(), kNotReady);
}

TEST(Devices, PrinterCommandGetsTheBytesAndItsOutputGoesNowhere) {
  HostTree tree;
  Config config = ConfigOn(tree);
  // A leading | makes the rest a shell command that reads the printed bytes on its input. This one
  // also writes to both of its outputs, which gives the capture below something to catch.
  config.lpt[1] = "|echo noise; echo more >&2; cat > '" + tree.Path("job") + "'";
  config.lpt[2] = "|exit 3";
  // The file it would create shows whether the command was ever started.
  config.lpt[0] = "|touch '" + tree.Path("started") + "'";
  Dos dos(config);
  // Opening a port to read from it gives nothing back and starts no printer.
  const int reader = dos.Open("LPT1", Access::kRead);
  ASSERT_GE(reader, 0);
  char byte = 0;
  EXPECT_EQ(dos.Read(reader, &byte, 1), 0);
  EXPECT_TRUE(dos.Close(reader));
  EXPECT_FALSE(tree.Exists("started"));
  // Whatever the command prints must not reach our own output (the screen).
  fflush(stdout);
  fflush(stderr);
  // The real outputs are kept as duplicates and put back before the first check, so that gtest's
  // messages do not end up in the capture file. That is also why the result of Print goes into a
  // variable first.
  const int savedOut = ::dup(1);
  const int savedErr = ::dup(2);
  const std::string capture = tree.Path("captured");
  const int captureFd = ::open(capture.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ::dup2(captureFd, 1);
  ::dup2(captureFd, 2);
  const bool printed = Print(dos, "LPT2", "page\f");
  ::dup2(savedOut, 1);
  ::dup2(savedErr, 2);
  ::close(savedOut);
  ::close(savedErr);
  ::close(captureFd);
  EXPECT_TRUE(printed);
  // The file is read right after Print, so Close has to wait until the command has finished.
  EXPECT_EQ(tree.Read("job"), "page\f");
  EXPECT_EQ(tree.Read("captured"), "");
  // A command that fails, or stops reading, is a write fault, never the end of the program.
  const int handle = dos.Create("LPT3");
  ASSERT_GE(handle, 0);
  // A mebibyte is far more than a pipe holds by default, so the writes cannot all vanish into its
  // buffer once the command has exited. Writing to a pipe without a reader raises SIGPIPE, which
  // by default would kill the test program.
  const std::string lots(1 << 20, 'x');
  bool refused = false;
  for (int i = 0; i < 8 && !refused; ++i) refused = dos.Write(handle, lots.data(), lots.size()) < 0;
  EXPECT_TRUE(refused);
  EXPECT_EQ(dos.TakeError(), kWriteFault);
  // Close reports the fault again, so a caller that checks only Close learns of it too.
  EXPECT_FALSE(dos.Close(handle));
  EXPECT_EQ(dos.TakeError(), kWriteFault);
}

TEST(Devices, UnconfiguredLpt1WithoutLpIsNotReady) {
  HostTree tree;
  tree.Dir("bin");  // a PATH without lp
  const char* savedPath = std::getenv("PATH");
  // Copied, because the pointer from getenv may no longer be valid after setenv.
  const std::string restore = savedPath != nullptr ? savedPath : "";
  ::setenv("PATH", tree.Path("bin").c_str(), 1);
  Dos dos(ConfigOn(tree));
  const int handle = dos.Create("PRN");
  // Fetched before PATH is restored and checked afterwards, so later tests find their PATH
  // whatever the outcome.
  const int error = dos.TakeError();
  ::setenv("PATH", restore.c_str(), 1);
  EXPECT_EQ(handle, -1);
  EXPECT_EQ(error, kNotReady);
}

}  // namespace
}  // namespace vk::dos::test
