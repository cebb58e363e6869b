#include "viewer/line_count.h"

#include <vector>

#include "viewer/byte_scan.h"
#include "viewer/text_lines.h"

namespace vk::viewer {

void LineCount::Reset() {
  state_ = State::kCounting;
  counted_ = 0;
  breaks_ = 0;
  tail_ = {};
}

void LineCount::Take(const uint8_t* bytes, std::size_t length) {
  breaks_ += CountByte(bytes, length, kCr);
  tail_ = length >= 2 ? std::array<uint8_t, 2>{bytes[length - 2], bytes[length - 1]}
                      : std::array<uint8_t, 2>{tail_[1], bytes[0]};
  counted_ += length;
}

void LineCount::CountWhile(const std::function<bool()>& goOn) {
  if (!counting()) return;
  std::vector<uint8_t> buffer(kStreamBufferSize);
  do {
    if (counted_ >= file_.size()) {
      state_ = State::kCounted;
      return;
    }
    const int64_t got = file_.ReadAt(counted_, buffer.data(), buffer.size());
    if (got <= 0) {
      state_ = State::kFailed;
      return;
    }
    Take(buffer.data(), static_cast<std::size_t>(got));
    if (counted_ >= file_.size()) state_ = State::kCounted;
  } while (counting() && goOn());
}

std::optional<uint64_t> LineCount::lines() const {
  if (state_ != State::kCounted) return std::nullopt;
  const bool endsWithBreak =
      tail_[1] == kCr || (tail_[1] == kLf && counted_ >= 2 && tail_[0] == kCr);
  return breaks_ + 1 - (breaks_ > 0 && endsWithBreak ? 1 : 0);
}

}  // namespace vk::viewer
