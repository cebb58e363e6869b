// Directories read ahead of a walk: a walk that takes what the readers read, and reads itself
// what they did not, sees the tree exactly as a walk without readers does, whatever the number
// of readers and however small the window; what the walk goes past or stops before is let go,
// descriptors included; nothing is read through a symlink or of what is no directory.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "hostfs/dir_reader.h"
#include "hostfs/dir_tree.h"
#include "hostfs/read_ahead.h"
#include "support/open_descriptors.h"
#include "support/temp_dir.h"

namespace vk::hostfs {
namespace {

using vk::test::OpenDescriptors;
using vk::test::TempDir;

// What the tests make of a directory: its entries' names, in byte order.
struct Names : ReadAhead::Made {
  std::vector<std::string> names;
  std::string subdirectories;  // as Reading::Read gave them
  std::size_t Bytes() const override { return names.size() * 32; }
};

// Reads a directory's names; its subdirectories (or, with `everything`, all its entries, so
// that a reader is asked to read what is no directory) are walked in byte order.
class NamesReading : public ReadAhead::Reading {
 public:
  explicit NamesReading(bool everything = false) : everything_(everything) {}
  int Read(int fd, const HostStat&, DirReader& reader, std::unique_ptr<ReadAhead::Made>& made,
           std::string& subdirectories) const override {
    auto names = std::make_unique<Names>();
    std::vector<std::string> walked;
    const int error = reader.ForEach(fd, false, false, [&](std::string_view name, Kind kind) {
      names->names.emplace_back(name);
      if (everything_ || kind == Kind::kDirectory) walked.emplace_back(name);
    });
    if (error != 0) return error;
    std::sort(names->names.begin(), names->names.end());
    std::sort(walked.begin(), walked.end());
    for (const std::string& name : walked) subdirectories.append(name).push_back('\0');
    names->subdirectories = subdirectories;
    made = std::move(names);
    return 0;
  }

 private:
  bool everything_;
};

// A walk of the tree depth first, in byte order: a line for each directory with its entries.
// It goes into no directory named in `passedBy`, and stops after `stopAfter` directories.
struct Walk {
  explicit Walk(ReadAhead& readAhead) : ahead(readAhead) {}
  ReadAhead& ahead;
  std::shared_ptr<const NamesReading> reading = std::make_shared<NamesReading>();
  std::vector<std::string> passedBy;
  std::size_t stopAfter = SIZE_MAX;
  int pauseUs = 0;  // before going into each directory: a slow walk the readers keep ahead of
  std::vector<std::string> lines;
  DirReader reader;

  void Run(const std::string& root) {
    UniqueFd fd = OpenDirectory(AT_FDCWD, root.c_str());
    ASSERT_TRUE(fd.valid());
    HostStat st;
    ASSERT_EQ(StatFd(fd.get(), st), 0);
    Visit(ahead.Begin(), fd.get(), st, "", nullptr);
  }

  void Visit(const std::shared_ptr<ReadAhead::Dir>& place, int fd, const HostStat& st,
             const std::string& path, std::unique_ptr<ReadAhead::Made> made) {
    if (lines.size() >= stopAfter) return;
    std::string subdirectories;
    if (made == nullptr) {
      ASSERT_EQ(reading->Read(fd, st, reader, made, subdirectories), 0) << path;
      if (place != nullptr) {
        const std::size_t count = std::count(subdirectories.begin(), subdirectories.end(), '\0');
        ahead.Walked(place, fd, st.id.dev, subdirectories, std::vector<bool>(count, false),
                     reading);
      }
    } else {
      subdirectories = static_cast<Names&>(*made).subdirectories;
    }
    std::string line = path + ":";
    for (const std::string& name : static_cast<Names&>(*made).names) line += " " + name;
    lines.push_back(line);
    for (std::size_t at = 0; at < subdirectories.size();) {
      const std::string name(subdirectories.data() + at);
      at += name.size() + 1;
      if (std::find(passedBy.begin(), passedBy.end(), name) != passedBy.end()) continue;
      if (pauseUs > 0) ::usleep(static_cast<useconds_t>(pauseUs));
      ReadAhead::Taken taken;
      if (place != nullptr) taken = ahead.Take(*place, name);
      ASSERT_EQ(ahead.CheckInvariants(), "");
      UniqueFd child = std::move(taken.opened.fd);
      HostStat childSt = taken.opened.st;
      if (!child.valid()) {
        child = OpenDirectory(fd, name.c_str(), O_NOFOLLOW);
        ASSERT_TRUE(child.valid()) << name;
        ASSERT_EQ(StatFd(child.get(), childSt), 0);
      }
      Visit(taken.dir, child.get(), childSt, path + "/" + name, std::move(taken.made));
      if (lines.size() >= stopAfter) return;
    }
    if (place != nullptr) ahead.Done(*place);
  }
};

// A tree of 4 directories below the root, 3 below each, 2 below each of those, with a few
// files, a symlink to a directory and a deep chain.
void MakeTree(TempDir& dir) {
  for (int a = 0; a < 4; ++a) {
    const std::string pa = "d" + std::to_string(a);
    dir.File(pa + "/file.txt");
    for (int b = 0; b < 3; ++b) {
      const std::string pb = pa + "/s" + std::to_string(b);
      dir.File(pb + "/x.bak");
      for (int c = 0; c < 2; ++c) dir.File(pb + "/t" + std::to_string(c) + "/y.tmp");
    }
  }
  dir.Symlink("d1/link", dir.Path("d2"));
  dir.Dir("deep/1/2/3/4/5/6/7/8/9");
}

std::vector<std::string> WalkAlone(const std::string& root) {
  ReadAhead none(0, {});
  Walk walk(none);
  walk.Run(root);
  return walk.lines;
}

TEST(ReadAhead, TheWalkSeesTheTreeAsItDoesAlone) {
  TempDir dir;
  MakeTree(dir);
  const std::vector<std::string> alone = WalkAlone(dir.path());
  ASSERT_EQ(alone.size(), 1u + 4 + 12 + 24 + 10);
  const std::size_t before = OpenDescriptors();
  struct Case {
    std::size_t readers;
    std::size_t mostAhead;
    std::size_t mostDescriptors;
    int pauseUs;
  };
  for (const Case c : {Case{1, 128, 320, 0}, Case{4, 128, 320, 0}, Case{8, 2, 320, 0},
                       Case{3, 5, 6, 0}, Case{8, 128, 2, 0}, Case{2, 8, 320, 500}}) {
    ReadAhead ahead(c.readers, {c.mostAhead, std::size_t{1} << 20, c.mostDescriptors});
    EXPECT_EQ(ahead.readers(), c.readers);
    Walk walk(ahead);
    walk.pauseUs = c.pauseUs;
    walk.Run(dir.path());
    EXPECT_EQ(walk.lines, alone) << c.readers << " readers, " << c.mostAhead << " ahead";
    const ReadAhead::Counts counts = ahead.counts();
    // A walk slower than the readers takes what they read.
    if (c.pauseUs > 0) {
      EXPECT_GT(counts.taken, walk.lines.size() / 2) << c.readers;
    }
    // Every directory but the root was taken read or read by the walk, unless descriptors ran
    // out to read ahead below it at all.
    if (c.mostDescriptors > 6) {
      EXPECT_EQ(counts.taken + counts.notRead, walk.lines.size() - 1) << c.readers;
    }
    EXPECT_EQ(counts.refused, 0u);
    // The walk's end let go of everything.
    EXPECT_EQ(ahead.descriptors(), 0u);
    EXPECT_EQ(ahead.CheckInvariants(), "");
    EXPECT_EQ(OpenDescriptors(), before);
  }
}

TEST(ReadAhead, WhatTheWalkPassesByOrStopsBeforeIsLetGo) {
  TempDir dir;
  MakeTree(dir);
  const std::size_t before = OpenDescriptors();
  {
    ReadAhead ahead(4, {});
    Walk walk(ahead);
    walk.passedBy = {"d1", "s2"};
    walk.Run(dir.path());
    EXPECT_EQ(walk.lines.size(), 1u + 3 + 6 + 12 + 10);
    EXPECT_EQ(ahead.descriptors(), 0u);
    EXPECT_EQ(ahead.CheckInvariants(), "");
  }
  {
    ReadAhead ahead(4, {});
    Walk walk(ahead);
    walk.stopAfter = 5;
    walk.Run(dir.path());
    // Interrupted: the readers stop, and what they read goes.
    ahead.Stop();
    EXPECT_EQ(ahead.descriptors(), 0u);
    EXPECT_EQ(ahead.CheckInvariants(), "");
    const ReadAhead::Counts counts = ahead.counts();
    EXPECT_EQ(counts.read, counts.taken + counts.wasted);
  }
  EXPECT_EQ(OpenDescriptors(), before);
}

TEST(ReadAhead, NothingIsReadThroughASymlinkOrOfAFile) {
  TempDir dir;
  dir.Dir("real/inner");
  dir.Symlink("link", dir.Path("real"));
  dir.File("file");
  ReadAhead ahead(2, {});
  UniqueFd root = OpenDirectory(AT_FDCWD, dir.path().c_str());
  HostStat st;
  ASSERT_EQ(StatFd(root.get(), st), 0);
  const auto place = ahead.Begin();
  ahead.Walked(place, root.get(), st.id.dev, std::string("file\0link\0real\0", 15),
               {false, false, false}, std::make_shared<NamesReading>(true));
  // The readers have done what they could before the walk comes.
  for (int waited = 0; waited < 2000; ++waited) {
    const ReadAhead::Counts counts = ahead.counts();
    if (counts.read + counts.refused >= 3) break;  // "real" and "inner" read, two refused
    ::usleep(1000);
  }
  for (const char* name : {"file", "link"}) {
    const ReadAhead::Taken taken = ahead.Take(*place, name);
    EXPECT_FALSE(taken.read()) << name;
    EXPECT_EQ(taken.made, nullptr) << name;
  }
  ReadAhead::Taken real = ahead.Take(*place, "real");
  ASSERT_TRUE(real.read());
  EXPECT_EQ(static_cast<Names&>(*real.made).names, std::vector<std::string>{"inner"});
  EXPECT_EQ(ahead.counts().refused, 2u);
  ahead.Done(*place);
  EXPECT_EQ(ahead.CheckInvariants(), "");
}

}  // namespace
}  // namespace vk::hostfs
