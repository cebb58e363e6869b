#include "viewer/text_lines.h"

#include <algorithm>

namespace vk::viewer {

namespace {

uint64_t Distance(uint64_t a, uint64_t b) {
  return a > b ? a - b : b - a;
}

}  // namespace

uint64_t TextLines::AfterBreak(uint64_t cr) {
  const uint64_t next = cr + 1;
  if (next < size() && pages_.Byte(next) == kLf) return next + 1;
  return next;
}

bool TextLines::EndsWithBreak() {
  const uint64_t n = size();
  if (n == 0) return false;
  const uint8_t last = pages_.Byte(n - 1);
  return last == kCr || (last == kLf && n >= 2 && pages_.Byte(n - 2) == kCr);
}

uint64_t TextLines::NextStart(uint64_t start) {
  const ScanResult cr = cr_.Forward(start, 1);
  if (!cr.found) return size();
  return std::min(AfterBreak(cr.position), size());
}

uint64_t TextLines::StartOf(uint64_t offset) {
  if (size() == 0) return 0;
  offset = std::min(offset, size() - 1);
  if (offset > 0 && pages_.Byte(offset) == kLf && pages_.Byte(offset - 1) == kCr) --offset;
  const ScanResult cr = cr_.Backward(offset, 1);
  return cr.found ? AfterBreak(cr.position) : 0;
}

LinePlace TextLines::Last() {
  if (last_) return *last_;
  const LinePlace from = known_.start < size() ? known_ : LinePlace{};
  const uint64_t breaks = cr_.Count(from.start, size());
  const uint64_t endBreak = breaks > 0 && EndsWithBreak() ? 1 : 0;
  LinePlace last{StartOf(size() - 1), from.number + breaks - endBreak};
  if (cr_.whole()) last_ = last;
  return last;
}

LinePlace TextLines::Ahead(LinePlace from, uint64_t count) {
  if (count == 0) return from;
  if (last_ && from.number + count >= last_->number) return *last_;
  const ScanResult cr = cr_.Forward(from.start, count);
  if (cr.found) {
    const uint64_t next = AfterBreak(cr.position);
    if (next < size()) return LinePlace{next, from.number + count};
  }
  // Fewer lines follow: the scan went to the end and counted every break on the way.
  const uint64_t endBreak = cr.count > 0 && EndsWithBreak() ? 1 : 0;
  const LinePlace last{StartOf(size() - 1), from.number + cr.count - endBreak};
  if (cr_.whole()) last_ = last;
  return last;
}

LinePlace TextLines::Back(LinePlace from, uint64_t count) {
  if (count == 0 || from.start == 0) return from;
  const ScanResult cr = cr_.Backward(from.start, count + 1);
  if (cr.found) return LinePlace{AfterBreak(cr.position), from.number - count};
  return LinePlace{};
}

LinePlace TextLines::Nearest(uint64_t offset) const {
  LinePlace best;  // the first line
  for (const LinePlace& candidate : {known_, last_.value_or(LinePlace{})}) {
    if (candidate.start < size() &&
        Distance(candidate.start, offset) < Distance(best.start, offset))
      best = candidate;
  }
  return best;
}

LinePlace TextLines::Holding(uint64_t offset) {
  const uint64_t start = StartOf(offset);
  const LinePlace from = Nearest(start);
  if (start >= from.start) return LinePlace{start, from.number + cr_.Count(from.start, start)};
  return LinePlace{start, from.number - cr_.Count(start, from.start)};
}

bool TextLines::TakeReadFailure() {
  const bool scan = cr_.TakeReadFailure();
  const bool pages = pages_.TakeReadFailure();
  return scan || pages;
}

}  // namespace vk::viewer
