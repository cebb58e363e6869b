#include "hostfs/read_ahead.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <utility>

#include "hostfs/dir_tree.h"
#include "hostfs/invariant.h"
#include "hostfs/threads.h"

namespace vk::hostfs {

namespace {

// A reader needs a stack for the layer above's reading of a directory, not more.
constexpr std::size_t kStackBytes = 256 * 1024;

// How long a reader without work (some ten microseconds), and the walk waiting for a reading
// (some fifty), look out for it before they sleep.
constexpr int kIdleSpins = 512;
constexpr int kWaitSpins = 2048;

// Room made ahead in a reader's spare for the place of a directory as deep as this, and for a
// name as long as this, so that nothing is allocated while the lock is held.
constexpr std::size_t kPlaceDepth = 64;
constexpr std::size_t kLongestName = 255;

// What the walk gives back to be filled again.
constexpr std::size_t kMostRecycled = 256;

bool IsPrefix(const std::vector<uint32_t>& prefix, const std::vector<uint32_t>& key) {
  return prefix.size() <= key.size() && std::equal(prefix.begin(), prefix.end(), key.begin());
}

}  // namespace

class ReadAhead::Dir {
 public:
  enum class State : uint8_t {
    kWalk,     // the walk's own: it reached the directory by itself
    kReading,  // a reader reads it
    kRead,     // read, waiting for the walk
    kDropped,  // not wanted any more, or not read (the walk reads it itself)
    kTaken,    // read, and taken by the walk
  };

  Key key;
  // Changed under the lock; the walk waiting for a reading looks at it without.
  std::atomic<State> state{State::kWalk};

  // Read ahead: the name in its parent and the parent's descriptor it is opened from (while it
  // is read), and what came of the reading.
  std::string name;
  std::shared_ptr<UniqueFd> from;
  uint64_t parentDev = 0;
  OpenedAhead opened;
  std::unique_ptr<Made> made;
  std::size_t bytes = 0;
  int error = 0;
  std::string subdirectoriesRead;

  // Its subdirectories, once its directory was read: their names, which need no reading, the
  // next one to read and where the walk's next search for a name begins.
  std::shared_ptr<const Reading> reading;
  uint64_t dev = 0;
  std::string names;
  std::vector<uint32_t> offsets;
  std::vector<bool> known;
  bool named = false;
  bool generating = false;  // on the list of directories with subdirectories to read, at:
  Places::iterator generator;
  uint32_t next = 0;
  uint32_t cursor = 0;
  std::shared_ptr<UniqueFd> childrenFrom;  // a descriptor of its own for the readers

  uint32_t count() const { return static_cast<uint32_t>(offsets.size()); }
  const char* NameAt(uint32_t i) const { return names.data() + offsets[i]; }
  Key PlaceOf(uint32_t i) const {
    Key place = key;
    place.push_back(i);
    return place;
  }
  // Takes the packed names.
  void Name(std::string packed) {
    names = std::move(packed);
    offsets.clear();
    for (std::size_t at = 0; at < names.size();) {
      offsets.push_back(static_cast<uint32_t>(at));
      at += std::strlen(names.data() + at) + 1;
    }
    named = true;
  }
};

// What goes once the lock is released: descriptors to close, what the layer above made.
struct ReadAhead::Discarded {
  std::vector<std::shared_ptr<UniqueFd>> shared;
  std::vector<UniqueFd> fds;
  std::vector<std::unique_ptr<Made>> made;

  bool empty() const { return shared.empty() && fds.empty() && made.empty(); }
  // Closes and frees it all with the lock let go for that while.
  void GoWithout(std::unique_lock<SpinLock>& lock) {
    if (empty()) return;
    lock.unlock();
    *this = {};
    lock.lock();
  }
};

template <typename Until>
void ReadAhead::WalkWaits(std::unique_lock<SpinLock>& lock, Until until) {
  if (until()) return;
  walkWaiting_.store(true, std::memory_order_relaxed);  // a reader that is done wakes it
  ready_.wait(lock, until);
  walkWaiting_.store(false, std::memory_order_relaxed);
}

ReadAhead::ReadAhead(std::size_t readers, Limits limits, const MomentClock* clock)
    : limits_(limits), clock_(clock) {
  threads_ = StartThreads(readers, kStackBytes, &ReadAhead::Work, this);
}

ReadAhead::~ReadAhead() {
  Stop();
  {
    const std::lock_guard<SpinLock> lock(mutex_);
    stopping_ = true;
    epoch_.fetch_add(1, std::memory_order_relaxed);
  }
  work_.notify_all();
  for (const pthread_t thread : threads_) ::pthread_join(thread, nullptr);
}

uint32_t ReadAhead::NowMs() const {
  return clock_ != nullptr ? clock_->NowMs() : HostNowMs();
}

void* ReadAhead::Work(void* self) {
  static_cast<ReadAhead*>(self)->Run();
  return nullptr;
}

void ReadAhead::WakeReaders(Wake why) {
  // Readers that wait for room go on once half the window is free, not for each directory
  // taken; those that wait for work, as soon as there is some. Of those asleep one is woken; it
  // wakes the next when there is more.
  if (why == Wake::kRoom) {
    if (!full_ || window_.size() > limits_.mostAhead / 2) return;
    full_ = false;
  }
  epoch_.fetch_add(1, std::memory_order_relaxed);
  if (idle_ > 0 && CanRead()) work_.notify_one();
}

bool ReadAhead::HasRoom() const {
  return window_.size() < limits_.mostAhead && bytes_ < limits_.mostBytes &&
         descriptors_ + 2 <= limits_.mostDescriptors;
}

bool ReadAhead::Evictable() const {
  // The window holds the places the walk comes to first: a directory read for a later place
  // than the next one to read gives way to it.
  if (window_.empty() || generators_.empty()) return false;
  const auto last = std::prev(window_.end());
  return last->second->state == Dir::State::kRead && generators_.begin()->first < last->first;
}

void ReadAhead::Evict(Discarded& discarded) {
  const auto last = std::prev(window_.end());
  const std::shared_ptr<Dir> dir = last->second;
  DropRead(*dir, discarded);
  DropGenerator(*dir, discarded);
  window_.erase(last);
  ++counts_.evicted;
}

bool ReadAhead::CanRead() const {
  return !stopping_ && !generators_.empty() && (HasRoom() || Evictable());
}

void ReadAhead::Run() {
  DirReader reader;
  Spare spare;  // made while the lock is not held
  std::unique_lock<SpinLock> lock(mutex_);
  for (;;) {
    // Room is made by letting go of what the walk comes to later than the next to read.
    if (CanRead() && !HasRoom()) {
      Discarded evicted;
      while (!HasRoom() && Evictable()) Evict(evicted);
      if (!evicted.empty()) {
        evicted.GoWithout(lock);
        continue;
      }
    }
    if (!CanRead() || !HasRoom()) {
      if (stopping_) return;
      if (!HasRoom()) full_ = true;
      // Work comes again a moment later as a rule: a reader looks out for it a while before it
      // sleeps, since a sleeping one starts reading only long after it was woken.
      const uint64_t epoch = epoch_.load(std::memory_order_relaxed);
      lock.unlock();
      bool changed = false;
      for (int spin = 0; spin < kIdleSpins && !changed; ++spin) {
        CpuRelax();
        changed = epoch_.load(std::memory_order_relaxed) != epoch;
      }
      lock.lock();
      if (changed || CanRead() || stopping_) continue;
      ++idle_;
      work_.wait(lock);
      --idle_;
      continue;
    }
    if (spare.dir == nullptr) {
      lock.unlock();
      spare = MakeSpare();
      lock.lock();
      continue;
    }
    // The next directory the walk will want that is not read yet.
    Discarded discarded;
    const std::shared_ptr<Dir> dir = Pick(std::move(spare), discarded);
    spare = {};
    // Another reader waiting finds work too, and wakes the next.
    if (idle_ > 0 && CanRead()) work_.notify_one();
    lock.unlock();
    discarded = {};
    ReadOne(*dir, reader);
    lock.lock();
    Publish(dir, discarded);
    discarded.GoWithout(lock);
  }
}

ReadAhead::Spare ReadAhead::MakeSpare() {
  Spare spare;
  spare.dir = std::make_shared<Dir>();
  spare.dir->key.reserve(kPlaceDepth);
  spare.dir->name.reserve(kLongestName);
  Places made;
  Key key;
  key.reserve(kPlaceDepth);
  made.emplace(std::move(key), nullptr);
  spare.node = made.extract(made.begin());
  return spare;
}

std::shared_ptr<ReadAhead::Dir> ReadAhead::Pick(Spare spare, Discarded& discarded) {
  VK_INVARIANT(HasRoom());
  const auto first = generators_.begin();
  const std::shared_ptr<Dir> parent = first->second;
  std::shared_ptr<Dir> dir = std::move(spare.dir);
  dir->key = first->first;
  dir->state = Dir::State::kReading;
  dir->name = parent->NameAt(parent->next);
  dir->from = parent->childrenFrom;
  dir->parentDev = parent->dev;
  dir->reading = parent->reading;
  if (!recycled_.empty()) {
    dir->made = std::move(recycled_.back());
    recycled_.pop_back();
  }
  Generate(parent, parent->next + 1, discarded);
  spare.node.key() = dir->key;
  spare.node.mapped() = dir;
  window_.insert(std::move(spare.node));
  ++reading_;
  descriptors_ += 2;  // its own, and one for the readers of its subdirectories
  return dir;
}

void ReadAhead::Publish(const std::shared_ptr<Dir>& dir, Discarded& discarded) {
  --reading_;
  if (dir->state == Dir::State::kDropped) {
    // The walk went past it while it was read.
    ++counts_.read;
    ++counts_.wasted;
    descriptors_ -= 2;
    discarded.fds.push_back(std::move(dir->opened.fd));
    discarded.made.push_back(std::move(dir->made));
    discarded.shared.push_back(std::move(dir->childrenFrom));
  } else if (dir->error != 0) {
    ++counts_.refused;
    descriptors_ -= 2;
    window_.erase(dir->key);
    dir->state = Dir::State::kDropped;
    discarded.fds.push_back(std::move(dir->opened.fd));
  } else {
    ++counts_.read;
    dir->state = Dir::State::kRead;
    bytes_ += dir->bytes;
    if (dir->childrenFrom == nullptr) {
      --descriptors_;
    } else {
      Generate(dir, 0, discarded);
    }
  }
  if (walkWaiting_.load(std::memory_order_relaxed)) ready_.notify_all();
  // A directory with subdirectories gives waiting readers work.
  if (dir->generating && idle_ > 0 && CanRead()) work_.notify_one();
}

void ReadAhead::ReadOne(Dir& dir, DirReader& reader) {
  UniqueFd fd = OpenDirectory(dir.from->get(), dir.name.c_str(), O_NOFOLLOW);
  if (!fd.valid()) {
    dir.error = errno;
    return;
  }
  HostStat& st = dir.opened.st;
  if (const int e = StatFd(fd.get(), st)) {
    dir.error = e;
    return;
  }
  dir.opened.seenMs = NowMs();
  // Nothing is read across a mount point; where the host does not say which directory is one,
  // the walk finds out by itself.
  if (!S_ISDIR(st.mode) || !st.mountRootKnown || st.mountRoot || st.id.dev != dir.parentDev) {
    dir.error = EXDEV;
    return;
  }
  // A reader short of memory leaves the directory to the walk.
  int error = ENOMEM;
  try {
    error = dir.reading->Read(fd.get(), st, reader, dir.made, dir.subdirectoriesRead);
  } catch (const std::bad_alloc&) {
    dir.subdirectoriesRead.clear();
  }
  if (error != 0) {
    dir.error = error;
    dir.made.reset();
    return;
  }
  dir.bytes = dir.made != nullptr ? dir.made->Bytes() : 0;
  dir.dev = st.id.dev;
  if (!dir.subdirectoriesRead.empty()) {
    const int copy = ::fcntl(fd.get(), F_DUPFD_CLOEXEC, 0);
    if (copy >= 0) dir.childrenFrom = std::make_shared<UniqueFd>(copy);
  }
  dir.opened.fd = std::move(fd);
  dir.from.reset();
  if (dir.childrenFrom != nullptr) {
    dir.Name(std::move(dir.subdirectoriesRead));
    dir.known.assign(dir.count(), false);
  }
}

void ReadAhead::Generate(const std::shared_ptr<Dir>& dir, uint32_t from, Discarded& discarded) {
  uint32_t i = from;
  while (i < dir->count() && dir->known[i]) ++i;
  dir->next = i;
  if (i < dir->count() && dir->childrenFrom != nullptr) {
    if (dir->generating) {
      // The same node at the next place: only the key's last position changes.
      Places::node_type node = generators_.extract(dir->generator);
      node.key().back() = i;
      dir->generator = generators_.insert(std::move(node)).position;
    } else {
      dir->generator = generators_.emplace(dir->PlaceOf(i), dir).first;
      epoch_.fetch_add(1, std::memory_order_relaxed);  // new work
    }
    dir->generating = true;
    return;
  }
  if (dir->generating) generators_.erase(dir->generator);
  dir->generating = false;
  if (dir->childrenFrom != nullptr) {
    discarded.shared.push_back(std::move(dir->childrenFrom));
    --descriptors_;
  }
}

void ReadAhead::DropGenerator(Dir& dir, Discarded& discarded) {
  if (dir.generating) generators_.erase(dir.generator);
  dir.generating = false;
  if (dir.childrenFrom != nullptr) {
    discarded.shared.push_back(std::move(dir.childrenFrom));
    --descriptors_;
  }
}

void ReadAhead::DropRead(Dir& dir, Discarded& discarded) {
  if (dir.state == Dir::State::kReading) {
    dir.state = Dir::State::kDropped;  // the reader lets go of it when it is done
    return;
  }
  ++counts_.wasted;
  bytes_ -= dir.bytes;
  --descriptors_;
  discarded.fds.push_back(std::move(dir.opened.fd));
  discarded.made.push_back(std::move(dir.made));
  dir.state = Dir::State::kDropped;
}

void ReadAhead::DropBefore(const Key& place, Discarded& discarded) {
  for (auto it = window_.begin(); it != window_.end() && it->first < place;) {
    DropRead(*it->second, discarded);
    it = window_.erase(it);
  }
  // A directory on the walk's way reads on after the walk's place; any other goes.
  for (auto it = generators_.begin(); it != generators_.end() && it->first <= place;
       it = generators_.begin()) {
    const std::shared_ptr<Dir> dir = it->second;
    if (dir->key.size() < place.size() && IsPrefix(dir->key, place)) {
      Generate(dir, place[dir->key.size()] + 1, discarded);
    } else {
      DropGenerator(*dir, discarded);
    }
  }
}

void ReadAhead::DropBelow(const Key& place, Discarded& discarded) {
  for (auto it = window_.lower_bound(place); it != window_.end() && IsPrefix(place, it->first);) {
    DropRead(*it->second, discarded);
    it = window_.erase(it);
  }
  for (auto it = generators_.lower_bound(place);
       it != generators_.end() && IsPrefix(place, it->first); it = generators_.lower_bound(place)) {
    const std::shared_ptr<Dir> dir = it->second;
    DropGenerator(*dir, discarded);
  }
}

std::shared_ptr<ReadAhead::Dir> ReadAhead::Begin() {
  Discarded discarded;
  const std::lock_guard<SpinLock> lock(mutex_);
  auto dir = std::make_shared<Dir>();
  dir->key = {++sessions_};
  DropBefore(dir->key, discarded);
  return dir;
}

void ReadAhead::Walked(const std::shared_ptr<Dir>& dir, int fd, uint64_t dev,
                       std::string subdirectories, const std::vector<bool>& known,
                       std::shared_ptr<const Reading> reading) {
  if (threads_.empty() || dir == nullptr) return;
  Discarded discarded;
  std::unique_lock<SpinLock> lock(mutex_);
  if (dir->named || dir->state == Dir::State::kDropped) return;
  if (std::find(known.begin(), known.end(), false) == known.end()) return;
  if (descriptors_ + 1 > limits_.mostDescriptors) return;
  ++descriptors_;  // the duplicate's, counted while the lock is not held
  lock.unlock();
  const int copy = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
  std::shared_ptr<UniqueFd> from = copy >= 0 ? std::make_shared<UniqueFd>(copy) : nullptr;
  lock.lock();
  if (from == nullptr || dir->named || dir->state == Dir::State::kDropped) {
    --descriptors_;
    discarded.shared.push_back(std::move(from));
    return;
  }
  dir->Name(std::move(subdirectories));
  dir->known = known;
  dir->known.resize(dir->count(), true);
  dir->dev = dev;
  dir->reading = std::move(reading);
  dir->childrenFrom = std::move(from);
  Generate(dir, 0, discarded);
  WakeReaders(Wake::kWork);
}

ReadAhead::Taken ReadAhead::Take(Dir& parent, std::string_view name) {
  Taken taken;
  // The names of the parent's subdirectories do not change once they are known, and the walk
  // knows them once it has the parent: what is the walk's alone needs no lock.
  if (!parent.named) return taken;
  // The walk goes through the names in their order: the search begins after the last one.
  const uint32_t count = parent.count();
  uint32_t i = parent.cursor;
  uint32_t looked = 0;
  while (looked < count && std::string_view(parent.NameAt(i % count)) != name) {
    ++i;
    ++looked;
  }
  if (looked == count) return taken;
  i %= count;
  parent.cursor = i + 1;
  const Key place = parent.PlaceOf(i);
  Discarded discarded;
  std::unique_lock<SpinLock> lock(mutex_);
  DropBefore(place, discarded);
  std::shared_ptr<Dir> dir;
  const auto it = window_.find(place);
  if (it != window_.end()) {
    dir = it->second;
    if (dir->state == Dir::State::kReading) {
      ++counts_.waited;
      // A reading under way ends in microseconds: the walk looks out for it before it sleeps.
      lock.unlock();
      for (int spin = 0; spin < kWaitSpins && dir->state == Dir::State::kReading; ++spin) {
        CpuRelax();
      }
      lock.lock();
    }
    WalkWaits(lock, [&dir] { return dir->state != Dir::State::kReading; });
    if (dir->state == Dir::State::kRead) {
      ++counts_.taken;
      bytes_ -= dir->bytes;
      --descriptors_;
      taken.opened = std::move(dir->opened);
      taken.made = std::move(dir->made);
      dir->bytes = 0;
      dir->state = Dir::State::kTaken;
      window_.erase(place);
    } else {
      dir = nullptr;  // not read: the walk reads it itself
    }
  }
  if (dir == nullptr) {
    ++counts_.notRead;
    dir = std::make_shared<Dir>();
    dir->key = place;
  }
  taken.dir = std::move(dir);
  WakeReaders(Wake::kRoom);
  return taken;
}

void ReadAhead::Done(Dir& dir) {
  dir.state = Dir::State::kDropped;
  // Nothing is read ahead below a directory whose subdirectories were never named.
  if (!dir.named) return;
  Discarded discarded;
  std::unique_lock<SpinLock> lock(mutex_);
  DropBelow(dir.key, discarded);
  // The end of a walk: no reader reads for it any more once it has ended.
  if (dir.key.size() == 1) WalkWaits(lock, [this] { return reading_ == 0; });
}

void ReadAhead::Recycle(std::vector<std::unique_ptr<Made>>& made) {
  if (threads_.empty()) return;
  const std::lock_guard<SpinLock> lock(mutex_);
  while (!made.empty() && recycled_.size() < kMostRecycled) {
    recycled_.push_back(std::move(made.back()));
    made.pop_back();
  }
}

void ReadAhead::Stop() {
  Discarded discarded;
  std::unique_lock<SpinLock> lock(mutex_);
  DropBelow({}, discarded);
  WalkWaits(lock, [this] { return reading_ == 0; });
}

ReadAhead::Counts ReadAhead::counts() const {
  const std::lock_guard<SpinLock> lock(mutex_);
  return counts_;
}

std::size_t ReadAhead::descriptors() const {
  const std::lock_guard<SpinLock> lock(mutex_);
  return descriptors_;
}

std::string ReadAhead::CheckInvariants() const {
  const std::lock_guard<SpinLock> lock(mutex_);
  std::size_t read = 0;
  std::size_t reading = 0;
  std::size_t bytes = 0;
  for (const auto& [place, dir] : window_) {
    if (dir->key != place) return "a directory in the window is not at its place";
    if (dir->state == Dir::State::kRead) {
      ++read;
      bytes += dir->bytes;
      if (!dir->opened.fd.valid()) return "a directory read has no descriptor";
    } else if (dir->state == Dir::State::kReading) {
      ++reading;
    } else {
      return "a directory in the window is neither read nor being read";
    }
  }
  if (reading > reading_) return "more directories are being read than reads are under way";
  if (reading_ > threads_.size()) return "more reads are under way than there are readers";
  if (bytes != bytes_) return "the bytes of the directories read do not add up";
  if (window_.size() > limits_.mostAhead) return "more directories are read ahead than allowed";
  for (const auto& [place, dir] : generators_) {
    if (!dir->generating || dir->next >= dir->count() || dir->PlaceOf(dir->next) != place) {
      return "a directory with subdirectories to read is not at the place of the next one";
    }
    if (dir->known[dir->next]) return "a subdirectory that needs no reading is read next";
    if (dir->childrenFrom == nullptr)
      return "a directory with subdirectories to read has no descriptor";
  }
  if (descriptors_ != 2 * reading_ + read + generators_.size()) {
    return "the descriptors held do not add up";
  }
  if (descriptors_ > limits_.mostDescriptors) return "more descriptors are held than allowed";
  return {};
}

}  // namespace vk::hostfs
