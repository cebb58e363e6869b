// The pages the help window showed before the current one, for "letzte Seite" (Alt F1): a ring
// of 20 slots of which at most 19 are in use, so that a further page drops the oldest.
#pragma once

#include <array>
#include <cstddef>
#include <optional>

namespace vk::help {

// A page shown: the topic (0 the index) and where the reader stood in it.
struct HelpPage {
  int topic = 0;
  int cursorLine = 0;
  int cursorCol = 0;
  int topLine = 0;
  int leftCol = 0;
  friend bool operator==(const HelpPage&, const HelpPage&) = default;
};

class HelpHistory {
 public:
  static constexpr std::size_t kSlots = 20;
  static constexpr std::size_t kInUse = kSlots - 1;

  void Push(const HelpPage& page);
  // The page shown last before the current one, taken out of the ring; nothing when empty.
  std::optional<HelpPage> Pop();
  std::size_t size() const { return count_; }
  void Clear() { count_ = 0; }

 private:
  std::array<HelpPage, kSlots> slots_{};
  std::size_t next_ = 0;  // the slot the next page goes to
  std::size_t count_ = 0;
};

}  // namespace vk::help
