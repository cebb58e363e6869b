// Reading a directory larger than one read: every entry once, whether the reads stop at the first
// one that leaves room (file systems that fill each read) or at the one that gives nothing.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <set>
#include <string>

#include "dos/host_tree.h"
#include "pc/dos/host_words.h"

namespace vk::dos::test {
namespace {

constexpr int kFiles = 5000;  // with names this long, about three reads' worth

std::string NameOf(int i) {
  return std::string(110, 'n') + " " + std::to_string(i);
}

// Reads `dir` both ways and checks that each gives every name once.
void ExpectEveryName(const std::string& dir, bool wholeReads) {
  UniqueFd fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  ASSERT_TRUE(fd.valid());
  DirReader reader;
  bool readBefore = false;
  for (const bool whole : {false, wholeReads}) {
    std::set<std::string> names;
    int visits = 0;
    ASSERT_EQ(reader.ForEach(fd.get(), readBefore, whole,
                             [&](std::string_view name, Kind) {
                               names.emplace(name);
                               ++visits;
                             }),
              0);
    readBefore = true;
    EXPECT_EQ(visits, kFiles) << whole;
    ASSERT_EQ(names.size(), static_cast<std::size_t>(kFiles)) << whole;
    EXPECT_EQ(*names.begin(), NameOf(0)) << whole;
  }
}

TEST(DirReader, ADirectoryOfManyReadsGivesEveryEntryOnce) {
  HostTree tree;
  for (int i = 0; i < kFiles; ++i) tree.File("big/" + NameOf(i));
  UniqueFd fd(::open(tree.Path("big").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  ExpectEveryName(tree.Path("big"), DirReader::WholeReads(fd.get()));

  // tmpfs is one of the file systems that fill each read.
  tree.Dir("memory");
  const ScopedMount memory("none", tree.Path("memory"), "tmpfs", 0);
  if (!memory.mounted()) GTEST_SKIP() << "mounting is not possible here";
  for (int i = 0; i < kFiles; ++i) tree.File("memory/" + NameOf(i));
  UniqueFd memoryFd(::open(tree.Path("memory").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  EXPECT_TRUE(DirReader::WholeReads(memoryFd.get()));
  ExpectEveryName(tree.Path("memory"), true);
}

}  // namespace
}  // namespace vk::dos::test
