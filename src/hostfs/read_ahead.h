// Directories read ahead of a walk that visits them one by one in an order of its own (a search
// of a directory's subdirectories, then of each of theirs, depth first): reader threads open the
// subdirectories the walk will go into next from their parent's descriptor (O_DIRECTORY |
// O_NOFOLLOW, O_NOATIME where the host allows it), look at them, read them and have the layer
// above make of each what it will use (its listing). The walk takes each when it arrives there,
// strictly in its own order, or is told that it was not read yet and reads it itself.
//
// The walk alone decides what is visited: what was read ahead is a hint of what the walk will
// find, checked by the walk like anything it saw a moment ago. Nothing is read ahead across a
// mount point (a directory that is the root of a mount, or on another device, is not read), and
// nothing that is not below a directory the walk went through.
//
// Order: every directory the walk goes through has a place (a key: the positions of it and its
// parents among their parents' subdirectories, below the walk's beginning). The readers read the
// subdirectory with the smallest place not read yet, so that what the walk needs next is read
// first; what the walk went past (a smaller place than the one it takes) is never wanted and goes
// at once. What is read ahead is bounded: at most `mostAhead` directories read and not taken, at
// most `mostBytes` of what the layer above made of them, and at most `mostDescriptors`
// descriptors held (a read under way counts two: its own and one for its subdirectories).
//
// Threads: the walk's (Begin, Walked, Take, Done, Stop) and the readers'. Everything the two
// share is under one lock; what a reader made becomes the walk's when it is taken.
#pragma once

#include <pthread.h>

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "hostfs/dir_reader.h"
#include "hostfs/host_stat.h"
#include "hostfs/moment_clock.h"
#include "hostfs/opened_ahead.h"
#include "hostfs/spin_lock.h"
#include "hostfs/unique_fd.h"

namespace vk::hostfs {

class ReadAhead {
 public:
  // What the layer above makes of a directory read ahead.
  class Made {
   public:
    virtual ~Made() = default;
    // The memory it takes, roughly.
    virtual std::size_t Bytes() const = 0;
  };

  // How the layer above reads a directory. Called from every reader at the same time: it keeps
  // nothing of a reading but what it hands back.
  class Reading {
   public:
    virtual ~Reading() = default;
    // Reads the open directory `fd`, of which the host said `st`, with `reader`; `made` gets what
    // the walk will use of it (it may hold one given back with Recycle, to be filled again), and
    // `subdirectories` the host names of the subdirectories the walk will go into, in the walk's
    // order, each followed by a zero byte. 0 or the errno.
    virtual int Read(int fd, const HostStat& st, DirReader& reader, std::unique_ptr<Made>& made,
                     std::string& subdirectories) const = 0;
  };

  // The reading ahead below one directory the walk goes through (or read ahead for it).
  class Dir;

  // What the walk takes of a subdirectory it goes into.
  struct Taken {
    // The place of the subdirectory, for what is read ahead below it; null when the walk goes
    // into a directory that it did not name when it read its parent (Walked).
    std::shared_ptr<Dir> dir;
    // With a descriptor when it was read ahead: it, what the host said of it, and what the layer
    // above made of it.
    OpenedAhead opened;
    std::unique_ptr<Made> made;
    bool read() const { return opened.fd.valid(); }
  };

  struct Limits {
    std::size_t mostAhead = 2048;
    std::size_t mostBytes = std::size_t{1} << 20;
    std::size_t mostDescriptors = 4096;
  };

  // What happened to the directories read ahead, for the tests and diagnostics.
  struct Counts {
    uint64_t read = 0;     // read by a reader (taken, wasted, or waiting for the walk)
    uint64_t taken = 0;    // of those, taken by the walk
    uint64_t waited = 0;   // taken while it was still being read: the walk waited
    uint64_t notRead = 0;  // the walk went into a subdirectory no reader had reached yet
    uint64_t wasted = 0;   // read but never taken (the walk went past, or ended)
    uint64_t evicted = 0;  // of those, given way to a place the walk comes to before
    uint64_t refused = 0;  // not read: a mount point, another device, or an error
  };

  // `readers` threads (none when no thread can be had: then nothing is read ahead). `clock` (not
  // owned, read from every thread) tells the moments; null: the host's monotonic clock.
  ReadAhead(std::size_t readers, Limits limits, const MomentClock* clock = nullptr);
  // Stops the readers; what they read is closed.
  ~ReadAhead();
  ReadAhead(const ReadAhead&) = delete;
  ReadAhead& operator=(const ReadAhead&) = delete;

  // The number of reader threads running.
  std::size_t readers() const { return threads_.size(); }

  // A walk begins in a directory it reached by itself: what was read ahead for any walk before
  // goes. The place of that directory.
  std::shared_ptr<Dir> Begin();
  // The walk has read `dir`'s directory itself (open at `fd`, on device `dev`): the host names of
  // the subdirectories it will go into, in its order, each followed by a zero byte; `known`, one
  // for each, tells those that need no reading (the walk read them before). Below them `reading`
  // reads what is read ahead. Nothing is read ahead when there is no descriptor to spare.
  void Walked(const std::shared_ptr<Dir>& dir, int fd, uint64_t dev, std::string subdirectories,
              const std::vector<bool>& known, std::shared_ptr<const Reading> reading);
  // The walk goes into the subdirectory `name` of `parent`: what was read ahead for it (waiting
  // for a reader that is reading it), or its place alone. What was read ahead for a place the
  // walk went past goes.
  Taken Take(Dir& parent, std::string_view name);
  // The walk has gone through every subdirectory of `dir` it will: what was read ahead below it
  // goes. At the walk's end (`dir` is where it began) it returns once no reader reads for it.
  void Done(Dir& dir);
  // Everything read ahead goes; returns once no reader reads any more for the walk.
  void Stop();
  // What the walk made its own and is done with, for a reader to fill again (its memory is
  // used again in the thread that made it, rather than freed in another one); taken from
  // `made` as far as there is room, a few at a time so that the lock is taken seldom.
  void Recycle(std::vector<std::unique_ptr<Made>>& made);

  Counts counts() const;
  // The descriptors held now (those of directories read and not taken, and those of the parents
  // the readers open subdirectories from).
  std::size_t descriptors() const;
  // The first of the invariants that does not hold, in words; empty when all hold.
  std::string CheckInvariants() const;

 private:
  using Key = std::vector<uint32_t>;
  using Places = std::map<Key, std::shared_ptr<Dir>>;
  struct Discarded;
  // What a reader makes ready for its next directory while the lock is not held, so that
  // nothing is allocated under it: the directory and its node in the window.
  struct Spare {
    std::shared_ptr<Dir> dir;
    Places::node_type node;
  };
  static Spare MakeSpare();

  static void* Work(void* self);
  void Run();
  // A reader's work: the next directory to read (made ready in `dir`), its reading, and what
  // came of it made known.
  std::shared_ptr<Dir> Pick(Spare spare, Discarded& discarded);
  void ReadOne(Dir& dir, DirReader& reader);
  void Publish(const std::shared_ptr<Dir>& dir, Discarded& discarded);
  bool CanRead() const;
  bool HasRoom() const;
  bool Evictable() const;
  void Evict(Discarded& discarded);
  enum class Wake { kWork, kRoom };  // there is work to read, or room in the window
  void WakeReaders(Wake why);
  // Moves out of the way what the walk went past, which is all that is before `place` but on
  // its way; closed by the caller once the lock is released.
  void DropBefore(const Key& place, Discarded& discarded);
  // Everything at or below `place`.
  void DropBelow(const Key& place, Discarded& discarded);
  void DropRead(Dir& dir, Discarded& discarded);
  void DropGenerator(Dir& dir, Discarded& discarded);
  // The walk waits, the lock let go meanwhile, until `until` holds.
  template <typename Until>
  void WalkWaits(std::unique_lock<SpinLock>& lock, Until until);
  // Sets `dir` to read its subdirectories from position `from` on (the first not known).
  void Generate(const std::shared_ptr<Dir>& dir, uint32_t from, Discarded& discarded);
  uint32_t NowMs() const;

  const Limits limits_;
  const MomentClock* clock_;
  std::vector<pthread_t> threads_;
  mutable SpinLock mutex_;
  std::condition_variable_any work_;   // the readers wait here for a directory to read
  std::condition_variable_any ready_;  // the walk waits here for a directory being read
  bool stopping_ = false;
  std::size_t idle_ = 0;                  // readers waiting for work
  std::atomic<bool> walkWaiting_{false};  // read by the readers without the lock too
  std::atomic<uint64_t> epoch_{0};        // work or room came: readers looking out see it
  bool full_ = false;                     // a reader found no room
  uint32_t sessions_ = 0;
  // Read or being read, not yet taken, by place.
  Places window_;
  // The directories with subdirectories still to read, by the place of the next one.
  Places generators_;
  std::vector<std::unique_ptr<Made>> recycled_;
  std::size_t reading_ = 0;      // reads under way, those for a place dropped among them
  std::size_t bytes_ = 0;        // of what the layer above made of the directories in the window
  std::size_t descriptors_ = 0;  // held, a reader's reads under way counted as two each
  Counts counts_;
};

}  // namespace vk::hostfs
