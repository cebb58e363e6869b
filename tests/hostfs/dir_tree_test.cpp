// The directory tree on a real host tree, through its own interface: which descriptors stay open
// as the searches go, a name that holds another directory (or none, or a symlink) a while later,
// whether a way still leads through the directories it led through, letting go of a subtree.
// After every step the tree's invariants hold and the host has as many descriptors open as the
// tree counts.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "hostfs/dir_reader.h"
#include "hostfs/dir_tree.h"
#include "support/manual_clock.h"
#include "support/open_descriptors.h"
#include "support/temp_dir.h"

namespace vk::hostfs {

// Runs the directory tree against a real temporary directory, with a clock the tests move by hand
// and a recorder of what the tree reports. Rig ties these together: Node makes the nodes in
// memory, Enter takes the tree down a path one directory at a time, and the tests then pin, close
// or forget nodes. Expect compares the tree's own counts with the process's open descriptors.
// Trust in something seen before runs out only when a test advances the clock. PrintTo stands in
// the namespace of DescriptorState, where googletest looks it up, so that failed comparisons show
// state names.
void PrintTo(DescriptorState state, std::ostream* os) {
  *os << NameOf(state);
}

namespace {

using State = DescriptorState;
using ::testing::AnyOf;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using vk::test::ManualClock;

// A node's host path below the root ("a/x"); "" for the root.
std::string PathOf(const HostDir& node) {
  // Built from the node upwards, each name put in front: "deep", "x/deep", "a/x/deep". The walk
  // also stops at a missing parent, so a detached node gives only the part from itself down.
  std::string path;
  for (const HostDir* n = &node; n != nullptr && !n->isRoot; n = n->parent) {
    path = path.empty() ? std::string(n->hostName.view())
                        : std::string(n->hostName.view()) + "/" + path;
  }
  return path;
}

// What the tree told of the nodes' directories: "opened a/x", "emptied a".
struct RecordingContents : DirTree::Contents {
  // Paths are worked out as each call comes. An expected "emptied a/x/deep" therefore also demands
  // that the parent links still stand when the tree reports it.
  std::vector<std::string> events;
  void Opened(HostDir& node, const HostStat&) override {
    events.push_back("opened " + PathOf(node));
  }
  void Emptied(HostDir& node) override { events.push_back("emptied " + PathOf(node)); }
};

// A failed look fails the test but does not end it; the identity returned is then of no use.
Identity IdOf(const std::string& path) {
  HostStat st;
  EXPECT_EQ(StatAt(AT_FDCWD, path.c_str(), st), 0) << path;
  return st.id;
}

// Fields left out are zero, so {.kept = 1, .pinned = 1} also demands no recent and no pinned
// closed nodes.
struct Counts {
  std::size_t recent = 0, kept = 0, pinned = 0, pinnedClosed = 0;
  friend bool operator==(const Counts&, const Counts&) = default;
  friend std::ostream& operator<<(std::ostream& os, const Counts& c) {
    return os << "{recent " << c.recent << ", kept " << c.kept << ", pinned " << c.pinned
              << ", pinned closed " << c.pinnedClosed << "}";
  }
};

// A tree whose drive's root is a temporary directory.
class Rig {
 public:
  // The default limits are this small so that a few steps reach them. The tree is given pointers
  // to the clock and the contents, which are declared before it and so are built earlier and
  // destroyed later.
  explicit Rig(DirTree::Limits limits = {.openDirectories = 2, .keptDirectories = 1})
      : tree(limits, &clock, &contents) {
    char* real = ::realpath(dir.path().c_str(), nullptr);
    // The string takes its own copy, as the buffer realpath allocated is freed next.
    drive.hostRoot = real;
    ::free(real);
    drive.letter = 'C';
    UniqueFd fd(::open(drive.hostRoot.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    HostStat st;
    EXPECT_EQ(StatFd(fd.get(), st), 0);
    drive.dev = st.id.dev;
    root = std::make_shared<HostDir>();
    root->drive = &drive;
    tree.AddRoot(root, std::move(fd), st);
    // Counted after the root is added, so the root's descriptor belongs to the baseline and not to
    // the difference Expect looks at.
    before_ = vk::test::OpenDescriptors();
  }
  // The root is declared after the tree and would be destroyed before it. Letting go here happens
  // while the nodes, the drive and the recorder all still exist.
  ~Rig() { tree.LetGoAll(); }

  // The node of a host path below the root, made (without asking the host) where missing.
  HostDir& Node(std::string_view path) {
    // Takes one name off the front at a time: "a/x" gives "a", then "x". An empty path is the root
    // itself.
    HostDir* at = root.get();
    while (!path.empty()) {
      const std::size_t slash = path.find('/');
      const std::string_view name = path.substr(0, slash);
      HostDir* next = at->Child(name);
      if (next == nullptr) {
        auto made = std::make_shared<HostDir>();
        made->drive = &drive;
        made->parent = at;
        made->hostName = PackedName(name);
        // The plain pointer is taken before the move below leaves `made` empty; from then on the
        // parent holds the node.
        next = made.get();
        at->AddChild(std::move(made));
      }
      at = next;
      path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return *at;
  }
  // Enters each directory of the path from its parent; the first error.
  int Enter(std::string_view path) {
    // Cleared so that a test cannot read the answer of an earlier Enter as that of this one.
    looked = false;
    // For "a/x/deep" the prefixes are "a", "a/x" and the whole path. At the last one `end` is
    // npos, and the return inside comes before the loop could add 1 to it.
    for (std::size_t end = path.find('/');; end = path.find('/', end + 1)) {
      HostDir& child = Node(path.substr(0, end));
      HostStat st;
      // An error stops the way down, but the node of the failing name has been made by then, so a
      // test can still inspect it.
      if (const int e = tree.Enter(*child.parent, child, st, looked)) return e;
      if (end == std::string_view::npos) return 0;
    }
  }
  Counts Descriptors() const {
    return {tree.Descriptors(State::kRecent), tree.Descriptors(State::kKept),
            tree.Descriptors(State::kPinned), tree.Descriptors(State::kPinnedClosed)};
  }
  // The invariants hold, the counts are `counts`, and the host has open what the tree counts.
  void Expect(const Counts& counts) {
    EXPECT_EQ(tree.CheckInvariants(), "");
    EXPECT_EQ(Descriptors(), counts);
    // Catches descriptors leaked or closed behind the tree's back, which its own counts alone
    // would not show.
    EXPECT_EQ(vk::test::OpenDescriptors() - before_, tree.openDescriptors());
    // The root is in none of the four counts, so its state is checked by itself; no step may close
    // or reclassify it.
    EXPECT_EQ(root->fd.state(), State::kRoot);
  }

  vk::test::TempDir dir;
  ManualClock clock{5000};
  RecordingContents contents;
  DriveRoot drive;
  DirTree tree;
  std::shared_ptr<HostDir> root;
  bool looked = false;  // by the last Enter

 private:
  std::size_t before_ = 0;
};

// The steps share one Rig and each starts from the state the former one left, so their order
// matters. What becomes of a directory when the way leaves it depends on the steps before: whether
// its walk ended, and whether it was pinned for its files.
TEST(DirTree, TheWayToTheDirectorySearchedLastStaysOpenAndWhatItLeavesGoesByWhatWasDoneThere) {
  Rig rig;
  for (const char* d : {"a/x", "a/y", "b", "c", "d"}) rig.dir.Dir(d);
  struct Step {
    const char* what;
    std::function<void(Rig&)> act;
    Counts counts;
    std::vector<std::pair<const char*, State>> states;
  };
  // Enters the path first, so that its directories are open when pinned. `forFiles` marks a search
  // of the files: B, pinned with it, is closed when left, while C, pinned without it, becomes a
  // recent one.
  const auto pin = [](const char* path, bool forFiles = false) {
    return [=](Rig& r) {
      ASSERT_EQ(r.Enter(path), 0);
      r.tree.PinWayTo(r.Node(path), forFiles);
    };
  };
  const std::vector<Step> steps = {
      {"entering A opens it among the recent ones",
       [](Rig& r) { ASSERT_EQ(r.Enter("a"), 0); },
       {.recent = 1},
       {{"a", State::kRecent}}},
      {"a search of A/X pins the way",
       pin("a/x"),
       {.pinned = 2},
       {{"a", State::kPinned}, {"a/x", State::kPinned}}},
      {"X, without subdirectories, closes after its walk",
       [](Rig& r) { r.tree.WalkEnded(r.Node("a/x")); },
       {.pinned = 1, .pinnedClosed = 1},
       {{"a/x", State::kPinnedClosed}}},
      {"the way goes on to Y: X leaves it closed",
       pin("a/y"),
       {.pinned = 2},
       {{"a/x", State::kClosed}, {"a/y", State::kPinned}}},
      {"A, walked with Y below it, stays on the way",
       [](Rig& r) {
         // Y ends first and closes, as it has nothing below it. A's walk ends too, but A stays
         // open because Y is still below it on the way; the next step then finds A walked and
         // keeps it.
         r.tree.WalkEnded(r.Node("a/y"));
         r.tree.WalkEnded(r.Node("a"));
       },
       {.pinned = 1, .pinnedClosed = 1},
       {{"a", State::kPinned}, {"a/y", State::kPinnedClosed}}},
      {"A left walked, with subdirectories and room, is kept for its files",
       pin("b", true),
       {.kept = 1, .pinned = 1},
       {{"a", State::kKept}, {"a/y", State::kClosed}, {"b", State::kPinned}}},
      {"B left after a search of its files is closed",
       pin("c"),
       {.kept = 1, .pinned = 1},
       {{"b", State::kClosed}, {"c", State::kPinned}}},
      {"C left otherwise is a recent one",
       pin("d"),
       {.recent = 1, .kept = 1, .pinned = 1},
       {{"c", State::kRecent}, {"d", State::kPinned}}},
      {"beyond the limit of recent ones the oldest closes",
       [](Rig& r) {
         // C is already recent, so X and Y make three where the limit is two, and C, the oldest,
         // closes. A is passed through on both ways and still counts as kept, not as recent.
         ASSERT_EQ(r.Enter("a/x"), 0);
         ASSERT_EQ(r.Enter("a/y"), 0);
       },
       {.recent = 2, .kept = 1, .pinned = 1},
       {{"c", State::kClosed},
        {"a/x", State::kRecent},
        {"a/y", State::kRecent},
        {"a", State::kKept}}},
      {"one on the way closed stays on it, and opens there again",
       [](Rig& r) {
         // Closing takes the descriptor but not the place on the way, so EnsureOpen brings D back
         // as pinned and the counts end as they began.
         r.tree.Close(r.Node("d"));
         EXPECT_EQ(r.Node("d").fd.state(), State::kPinnedClosed);
         ASSERT_EQ(r.tree.EnsureOpen(r.Node("d")), 0);
       },
       {.recent = 2, .kept = 1, .pinned = 1},
       {{"d", State::kPinned}}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    // An ASSERT inside a step leaves only that step's lambda; the checks below and the later steps
    // still run.
    step.act(rig);
    rig.Expect(step.counts);
    for (const auto& [path, state] : step.states)
      EXPECT_EQ(rig.Node(path).fd.state(), state) << path;
  }
}

// A is renamed away and another directory made under its name, with an X of its own.
TEST(DirTree, AnotherDirectoryUnderTheNameIsTakenOnlyOnceTheTrustTimeIsOverAndEmptiesTheNode) {
  // Both ways back to the directory must notice the change: entering it from its parent, and
  // opening its node again after a close.
  for (const bool byEnter : {true, false}) {
    SCOPED_TRACE(byEnter ? "entered again" : "opened again");
    Rig rig({.openDirectories = 8});
    rig.dir.Dir("a/x/deep");
    ASSERT_EQ(rig.Enter("a/x/deep"), 0);
    rig.tree.PinWayTo(rig.Node("a/x/deep"), false);
    HostDir& a = rig.Node("a");
    // Shared so that both nodes outlive their removal from the tree and can be inspected
    // afterwards. A itself stays in the tree, so a reference is enough for it.
    const std::shared_ptr<HostDir> x = rig.tree.Share(rig.Node("a/x"));
    const std::shared_ptr<HostDir> deep = rig.tree.Share(rig.Node("a/x/deep"));
    const Identity old = a.id;
    // Renamed and not removed: while the old directory exists, the host cannot give its inode
    // number to the new one, so the two identities surely differ.
    ASSERT_EQ(::rename(rig.dir.Path("a").c_str(), rig.dir.Path("a.old").c_str()), 0);
    rig.dir.Dir("a/x");
    const Identity replaced = IdOf(rig.dir.Path("a"));
    rig.contents.events.clear();

    // A moment after it was entered, the host is not asked.
    ASSERT_EQ(rig.Enter("a"), 0);
    EXPECT_FALSE(rig.looked);
    EXPECT_TRUE(a.id.SameAs(old));
    EXPECT_THAT(rig.contents.events, IsEmpty());

    // The clock has stood still since A was entered, so its age is now exactly kTrustMs: the trust
    // is already over at the limit, not only beyond it.
    rig.clock.Advance(DirTree::kTrustMs);
    if (byEnter) {
      ASSERT_EQ(rig.Enter("a"), 0);
      EXPECT_TRUE(rig.looked);
    } else {
      // Without the close, A would still hold its old descriptor; opening has to go by the name
      // again.
      rig.tree.Close(a);
      ASSERT_EQ(rig.tree.Open(a), 0);
    }
    EXPECT_TRUE(a.id.SameAs(replaced));
    // Each node is emptied before those below it, and the new directory is announced only after
    // everything of the old one is gone.
    EXPECT_THAT(rig.contents.events,
                ElementsAre("emptied a", "emptied a/x", "emptied a/x/deep", "opened a"));
    // The new A has an X on the host too, but the old X's node must not be taken for it.
    EXPECT_FALSE(a.HasChildren());
    for (const HostDir* gone : {x.get(), deep.get()}) {
      EXPECT_TRUE(gone->detached);
      EXPECT_EQ(gone->parent, nullptr);
      EXPECT_EQ(gone->fd.state(), State::kClosed);
    }
    // Three nodes were pinned before, A, X and deep. Only A is left on the way, open on the new
    // directory.
    rig.Expect({.pinned = 1});
    EXPECT_EQ(a.fd.state(), State::kPinned);
  }
}

TEST(DirTree, ANameThatHoldsNoDirectoryIsNotEnteredAndNothingIsFollowed) {
  struct Case {
    const char* what;
    std::function<void(Rig&)> make;  // puts something under the name "n"
  };
  // Makes "n" a real directory and enters it, moves it away, lets `then` put something else under
  // the name, and lets the trust run out. Without that last step the next Enter could go by what
  // it saw before and not ask the host.
  const auto enteredThen = [](std::function<void(vk::test::TempDir&)> then) {
    return [then](Rig& r) {
      r.dir.Dir("n");
      ASSERT_EQ(r.Enter("n"), 0);
      ASSERT_EQ(::rename(r.dir.Path("n").c_str(), r.dir.Path("moved").c_str()), 0);
      then(r.dir);
      r.clock.Advance(DirTree::kTrustMs);
    };
  };
  const Case cases[] = {
      {"a symlink to a directory",
       [](Rig& r) {
         r.dir.Dir("real");
         r.dir.Symlink("n", "real");
       }},
      {"a file", [](Rig& r) { r.dir.File("n", "x"); }},
      // Followed, the link would lead to the very directory entered before.
      {"a directory entered before, now a symlink to itself",
       enteredThen([](vk::test::TempDir& d) { d.Symlink("n", "moved"); })},
      {"a directory entered before, now a file",
       enteredThen([](vk::test::TempDir& d) { d.File("n", "x"); })},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Rig rig;
    c.make(rig);
    // Drops the "opened n" of the cases that entered the directory first, so that what follows
    // comes from the failing Enter alone.
    rig.contents.events.clear();
    // Either error will do: which one the host gives for a symlink that is not followed depends on
    // how it is opened.
    EXPECT_THAT(rig.Enter("n"), AnyOf(ENOTDIR, ELOOP));
    EXPECT_FALSE(rig.Node("n").fd.valid());
    EXPECT_THAT(rig.contents.events, IsEmpty());
    // All counts are zero, so a descriptor held from an earlier entry is gone as well.
    rig.Expect({});
  }
}

TEST(DirTree, ReachesTellsWhetherTheWayLeadsThroughTheSameDirectoriesAsTheHostHasItNow) {
  struct Case {
    const char* what;
    std::function<void(vk::test::TempDir&)> change;
    int error;
  };
  const auto rename = [](vk::test::TempDir& d, const char* from, const char* to) {
    ASSERT_EQ(::rename(d.Path(from).c_str(), d.Path(to).c_str()), 0);
  };
  const Case cases[] = {
      {"nothing changed", [](vk::test::TempDir&) {}, 0},
      {"B removed", [](vk::test::TempDir& d) { ASSERT_EQ(::rmdir(d.Path("a/b").c_str()), 0); },
       ENOENT},
      {"A removed with B",
       [](vk::test::TempDir& d) {
         // B goes first, as rmdir takes only empty directories.
         ASSERT_EQ(::rmdir(d.Path("a/b").c_str()), 0);
         ASSERT_EQ(::rmdir(d.Path("a").c_str()), 0);
       },
       ENOENT},
      {"A renamed away and another A with a B made",
       [rename](vk::test::TempDir& d) {
         rename(d, "a", "a.old");
         d.Dir("a/b");
       },
       ESTALE},
      {"B replaced by a symlink to itself",
       [rename](vk::test::TempDir& d) {
         // The link leads to the very directory B was, yet the answer is ESTALE: what stands under
         // the name counts, not where it leads.
         rename(d, "a/b", "a/b.old");
         d.Symlink("a/b", "b.old");
       },
       ESTALE},
      {"B swapped with its sibling",
       [](vk::test::TempDir& d) {
         d.Dir("a/s");
         // The exchange leaves a directory under both names, so only the identities can tell that
         // B is another one.
         ASSERT_EQ(::renameat2(AT_FDCWD, d.Path("a/b").c_str(), AT_FDCWD, d.Path("a/s").c_str(),
                               RENAME_EXCHANGE),
                   0);
       },
       ESTALE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Rig rig;
    rig.dir.Dir("a/b");
    ASSERT_EQ(rig.Enter("a/b"), 0);
    HostDir& b = rig.Node("a/b");
    // Taken before the change, from the root down to B itself, as these are what Reaches compares
    // the host with.
    const std::vector<Identity> path = {rig.root->id, rig.Node("a").id, b.id};
    c.change(rig.dir);
    // The clock stands still: what was seen a moment ago is not trusted here.
    EXPECT_EQ(rig.tree.Reaches(b, path), c.error);
    EXPECT_EQ(rig.tree.CheckInvariants(), "");
  }
}

TEST(DirTree, ForgetLetsGoOfTheSubtreeAndClosesItsDescriptors) {
  // Room for eight, so that no descriptor closes because of the limit and each one closed below is
  // Forget's doing.
  Rig rig({.openDirectories = 8});
  rig.dir.Dir("a/x/deep");
  rig.dir.Dir("a/y");
  rig.dir.Dir("b");
  ASSERT_EQ(rig.Enter("a/y"), 0);
  ASSERT_EQ(rig.Enter("b"), 0);
  ASSERT_EQ(rig.Enter("a/x/deep"), 0);
  rig.tree.PinWayTo(rig.Node("a/x/deep"), false);
  // The way to deep pins A, X and deep; Y and B, entered earlier, are the two recent ones.
  rig.Expect({.recent = 2, .pinned = 3});
  std::vector<std::shared_ptr<HostDir>> below;
  for (const char* path : {"a", "a/x", "a/x/deep", "a/y"})
    below.push_back(rig.tree.Share(rig.Node(path)));
  rig.contents.events.clear();

  rig.tree.Forget(*rig.root, "a");
  EXPECT_THAT(rig.contents.events,
              ElementsAre("emptied a", "emptied a/y", "emptied a/x", "emptied a/x/deep"));
  EXPECT_EQ(rig.root->Child("a"), nullptr);
  for (const std::shared_ptr<HostDir>& node : below) {
    EXPECT_TRUE(node->detached);
    EXPECT_EQ(node->fd.state(), State::kClosed);
    // The directories still exist on the host, as Forget changes only the tree; a detached node
    // does not open again all the same.
    EXPECT_EQ(rig.tree.EnsureOpen(*node), ENOENT);
  }
  rig.Expect({.recent = 1});  // B's
}

TEST(DirTree, ReadingADirectoryLeavesItsAccessTime) {
  Rig rig;
  rig.dir.File("a/f", "x");
  // An access time older than the directory's last change: a host that keeps access times
  // (relatime too) sets it anew on the next reading.
  const std::string a = rig.dir.Path("a");
  // UTIME_OMIT leaves the modification time alone, so only the access time goes back to 1000
  // seconds.
  const struct timespec times[2] = {{1000, 0}, {0, UTIME_OMIT}};
  ASSERT_EQ(::utimensat(AT_FDCWD, a.c_str(), times, 0), 0);
  ASSERT_EQ(rig.Enter("a"), 0);
  DirReader reader;
  std::vector<std::string> names;
  // Read through the tree's own descriptor, so the way the tree opens its directories is part of
  // the test.
  ASSERT_EQ(reader.ForEach(rig.Node("a").fd.get(), false, false,
                           [&](std::string_view name, Kind) { names.emplace_back(name); }),
            0);
  // Shows that the directory really was read; otherwise an unchanged access time would prove
  // nothing.
  EXPECT_THAT(names, ::testing::Contains("f"));
  struct stat after {};
  ASSERT_EQ(::stat(a.c_str(), &after), 0);
  EXPECT_EQ(after.st_atim.tv_sec, 1000);
}

}  // namespace
}  // namespace vk::hostfs
