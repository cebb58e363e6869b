// The number of lines of the viewed file, counted from its start a stretch at a time whenever the
// viewer has nothing else to do (between keys), so that the vertical slider can stand by line
// number. It keeps counts only — how far it got, how many line breaks lay before — and streams
// the file through a buffer of 64 KB taken for each go and given back after it; the pages are
// left as they are. The lines are counted as the text display has them: each CR ends one, a
// final line break starts none.
//
// Reading that fails ends the count quietly: the slider then keeps to its estimate, and the
// failure is reported where the view itself reads.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

#include "viewer/viewed_file.h"

namespace vk::viewer {

class LineCount {
 public:
  explicit LineCount(ViewedFile& file) : file_(file) {}

  // Starts over on the file as it is open now.
  void Reset();

  // Counts on through one stretch, and through more for as long as `goOn` says so after each.
  void CountWhile(const std::function<bool()>& goOn);

  // Whether there is still counting to do.
  bool counting() const { return state_ == State::kCounting; }
  // The file's lines, once they are all counted.
  std::optional<uint64_t> lines() const;

 private:
  enum class State : uint8_t {
    kCounting,  // the bytes from `counted_` on are still to count
    kCounted,   // all of them are counted
    kFailed,    // reading failed: the count ended short
  };

  // Counts the bytes of one buffer read at `counted_`.
  void Take(const uint8_t* bytes, std::size_t length);

  ViewedFile& file_;
  State state_ = State::kCounting;
  uint64_t counted_ = 0;           // bytes behind the count
  uint64_t breaks_ = 0;            // CRs among them
  std::array<uint8_t, 2> tail_{};  // the last two bytes counted, the last one second
};

}  // namespace vk::viewer
