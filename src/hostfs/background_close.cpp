#include "hostfs/background_close.h"

#include <utility>

#include "hostfs/invariant.h"
#include "hostfs/threads.h"

namespace vk::hostfs {

namespace {

// A thread that only closes descriptors needs little of a stack.
constexpr std::size_t kStackBytes = 64 * 1024;

}  // namespace

BackgroundClose::BackgroundClose(std::size_t threads, std::size_t waiting, CloseFunction close)
    : wanted_(threads), most_(waiting == 0 ? 1 : waiting), close_(std::move(close)) {}

void BackgroundClose::CloseOnHost(int fd) {
  ::close(fd);
}

BackgroundClose::~BackgroundClose() {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  work_.notify_all();
  for (const pthread_t thread : threads_) ::pthread_join(thread, nullptr);
}

bool BackgroundClose::Start() {
  started_ = true;
  if (wanted_ == 0) return false;
  waiting_.assign(most_, -1);
  threads_ = StartThreads(wanted_, kStackBytes, &BackgroundClose::Work, this);
  return !threads_.empty();
}

void BackgroundClose::Close(UniqueFd fd) {
  if (!fd.valid()) return;
  std::unique_lock<std::mutex> lock(mutex_);
  if (!started_) Start();
  if (threads_.empty()) {
    lock.unlock();
    close_(fd.Release());
    return;
  }
  closed_.wait(lock, [this] { return count_ < most_; });
  waiting_[(first_ + count_) % most_] = fd.Release();
  ++count_;
  VK_INVARIANT(count_ <= most_ && closing_ <= threads_.size());
  lock.unlock();
  work_.notify_one();
}

void BackgroundClose::Settle() {
  std::unique_lock<std::mutex> lock(mutex_);
  closed_.wait(lock, [this] { return count_ == 0 && closing_ == 0; });
}

void* BackgroundClose::Work(void* self) {
  static_cast<BackgroundClose*>(self)->Run();
  return nullptr;
}

void BackgroundClose::Run() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    work_.wait(lock, [this] { return count_ > 0 || stopping_; });
    if (count_ == 0) return;
    const int fd = waiting_[first_];
    first_ = (first_ + 1) % most_;
    --count_;
    ++closing_;
    VK_INVARIANT(closing_ <= threads_.size());
    lock.unlock();
    closed_.notify_all();  // room for one more to wait
    close_(fd);
    lock.lock();
    --closing_;
    closed_.notify_all();
  }
}

}  // namespace vk::hostfs
