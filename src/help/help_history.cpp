#include "help/help_history.h"

namespace vk::help {

void HelpHistory::Push(const HelpPage& page) {
  slots_[next_] = page;
  next_ = (next_ + 1) % kSlots;
  // The slot after the newest always stays free: a full ring forgets its oldest page.
  if (count_ < kInUse) ++count_;
}

std::optional<HelpPage> HelpHistory::Pop() {
  if (count_ == 0) return std::nullopt;
  next_ = (next_ + kSlots - 1) % kSlots;
  --count_;
  return slots_[next_];
}

}  // namespace vk::help
