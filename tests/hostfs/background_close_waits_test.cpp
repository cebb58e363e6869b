// What waits for the background closes: Settle for every close under way, a hand-over for room
// once the most are waiting, the end of the closer for its closes and its threads. The closes
// here are held at a gate the test opens, so that each wait is seen while it must last.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <thread>

#include "hostfs/background_close.h"

namespace vk::hostfs::test {
namespace {

using namespace std::chrono_literals;

// Whether `happened` comes true within `time` (looked at every millisecond).
bool Within(std::chrono::milliseconds time, const std::function<bool()>& happened) {
  const auto end = std::chrono::steady_clock::now() + time;
  while (!happened()) {
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(1ms);
  }
  return true;
}

// How long a wait that must go on is watched, and how long something due may take.
constexpr auto kWatched = 150ms;
constexpr auto kDue = 10s;

// A close that waits at a gate until the test lets it through.
class HeldCloses {
 public:
  BackgroundClose::CloseFunction Function() {
    return [this](int fd) { Close(fd); };
  }
  void Let(std::size_t closes) {
    const std::lock_guard<std::mutex> lock(mutex_);
    let_ = let_ > std::numeric_limits<std::size_t>::max() - closes ? let_ : let_ + closes;
    changed_.notify_all();
  }
  void LetAll() { Let(std::numeric_limits<std::size_t>::max()); }
  std::size_t begun() const { return begun_; }  // closes that came to the gate
  std::size_t done() const { return done_; }

 private:
  void Close(int fd) {
    std::unique_lock<std::mutex> lock(mutex_);
    ++begun_;
    changed_.wait(lock, [this] { return let_ > 0; });
    --let_;
    lock.unlock();
    ::close(fd);
    ++done_;
  }

  std::mutex mutex_;
  std::condition_variable changed_;
  std::size_t let_ = 0;
  std::atomic<std::size_t> begun_{0};
  std::atomic<std::size_t> done_{0};
};

UniqueFd Descriptor() {
  return UniqueFd(::open("/dev/null", O_RDONLY | O_CLOEXEC));
}

TEST(BackgroundCloseWaits, SettleReturnsOnceEveryCloseUnderWayIsDone) {
  struct Case {
    std::size_t threads, waiting, handed;
  };
  // In the threads' closes only; with the waiting ones too; all the room taken.
  for (const Case c : {Case{2, 3, 1}, Case{2, 3, 2}, Case{1, 4, 3}, Case{2, 3, 5}}) {
    SCOPED_TRACE(testing::Message() << c.threads << " threads, " << c.waiting << " waiting, "
                                    << c.handed << " handed over");
    HeldCloses held;
    BackgroundClose closer(c.threads, c.waiting, held.Function());
    for (std::size_t i = 0; i < c.handed; ++i) closer.Close(Descriptor());
    const std::size_t inThreads = std::min(c.handed, c.threads);
    ASSERT_TRUE(Within(kDue, [&] { return held.begun() == inThreads; }));
    std::atomic<bool> settled{false};
    std::size_t doneWhenSettled = 0;
    std::thread settling([&] {
      closer.Settle();
      doneWhenSettled = held.done();
      settled = true;
    });
    EXPECT_FALSE(Within(kWatched, [&] { return settled.load(); }));
    held.LetAll();
    settling.join();
    EXPECT_EQ(doneWhenSettled, c.handed);
  }
}

TEST(BackgroundCloseWaits, AHandOverWaitsWhileTheMostWaitBesidesTheClosesUnderWay) {
  constexpr std::size_t kThreads = 2;
  constexpr std::size_t kWaiting = 3;
  constexpr std::size_t kRoom = kThreads + kWaiting;
  HeldCloses held;
  BackgroundClose closer(kThreads, kWaiting, held.Function());
  std::atomic<std::size_t> handed{0};
  std::thread handing([&] {
    for (std::size_t i = 0; i < kRoom + 2; ++i) {
      closer.Close(Descriptor());
      ++handed;
    }
  });
  ASSERT_TRUE(Within(kDue, [&] { return held.begun() == kThreads && handed >= kRoom; }));
  EXPECT_FALSE(Within(kWatched, [&] { return handed > kRoom; }));
  EXPECT_EQ(handed, kRoom);
  // Each close done makes room for one more.
  held.Let(1);
  EXPECT_TRUE(Within(kDue, [&] { return handed == kRoom + 1; }));
  EXPECT_FALSE(Within(kWatched, [&] { return handed > kRoom + 1; }));
  held.LetAll();
  handing.join();
  closer.Settle();
  EXPECT_EQ(held.done(), kRoom + 2);
}

// The threads that closed something note their end here, and are held there until let go.
struct ThreadEnds {
  std::mutex mutex;
  std::condition_variable opened;
  bool open = false;
  std::atomic<std::size_t> ended{0};
};

class ThreadEndNote {
 public:
  explicit ThreadEndNote(ThreadEnds& ends) : ends_(ends) {}
  ~ThreadEndNote() {
    ++ends_.ended;
    std::unique_lock<std::mutex> lock(ends_.mutex);
    ends_.opened.wait(lock, [this] { return ends_.open; });
  }
  ThreadEndNote(const ThreadEndNote&) = delete;
  ThreadEndNote& operator=(const ThreadEndNote&) = delete;

 private:
  ThreadEnds& ends_;
};

TEST(BackgroundCloseWaits, TheEndOfTheCloserWaitsForItsClosesAndItsThreads) {
  constexpr std::size_t kThreads = 3;
  constexpr std::size_t kWaiting = 4;
  HeldCloses held;
  ThreadEnds ends;
  // Only the closer's threads come here, each noting its end at the first close.
  const BackgroundClose::CloseFunction close = [&held, &ends](int fd) {
    thread_local ThreadEndNote note(ends);
    held.Function()(fd);
  };
  auto closer = std::make_unique<BackgroundClose>(kThreads, kWaiting, close);
  for (std::size_t i = 0; i < kThreads + kWaiting; ++i) closer->Close(Descriptor());
  ASSERT_TRUE(Within(kDue, [&] { return held.begun() == kThreads; }));
  std::atomic<bool> ended{false};
  std::thread ending([&] {
    closer.reset();
    ended = true;
  });
  EXPECT_FALSE(Within(kWatched, [&] { return ended.load(); }));
  held.LetAll();
  EXPECT_TRUE(Within(kDue, [&] { return ends.ended == kThreads; }));
  EXPECT_EQ(held.done(), kThreads + kWaiting);
  EXPECT_FALSE(Within(kWatched, [&] { return ended.load(); }));
  {
    const std::lock_guard<std::mutex> lock(ends.mutex);
    ends.open = true;
  }
  ends.opened.notify_all();
  ending.join();
  EXPECT_TRUE(ended);
}

TEST(BackgroundCloseWaits, WithoutThreadsEachIsClosedWhereItIsHandedOver) {
  HeldCloses held;
  held.LetAll();
  BackgroundClose closer(0, 64, held.Function());
  for (std::size_t i = 1; i <= 3; ++i) {
    closer.Close(Descriptor());
    EXPECT_EQ(held.done(), i);
  }
}

}  // namespace
}  // namespace vk::hostfs::test
