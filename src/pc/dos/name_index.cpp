#include "pc/dos/name_index.h"

#include <utility>

namespace vk::dos {

void NameIndex::Clear() {
  slots_.clear();
  used_ = 0;
}

void NameIndex::Reserve(std::size_t count) {
  std::size_t capacity = 16;
  while (capacity < count * 2) capacity *= 2;
  if (capacity > slots_.size()) Grow(capacity);
}

void NameIndex::Grow(std::size_t capacity) {
  if (used_ == 0) {
    slots_.assign(capacity, Slot{});  // an empty index keeps its memory
    return;
  }
  std::vector<Slot> old = std::move(slots_);
  slots_.assign(capacity, Slot{});
  used_ = 0;
  for (const Slot& slot : old) {
    if (slot.value != kNone) Insert(slot.key, slot.value);
  }
}

uint32_t NameIndex::Find(NameKey key) const {
  if (slots_.empty()) return kNone;
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t i = Home(key);; i = (i + 1) & mask) {
    const Slot& slot = slots_[i];
    if (slot.value == kNone) return kNone;
    if (slot.key == key) return slot.value;
  }
}

bool NameIndex::Insert(NameKey key, uint32_t value) {
  if ((used_ + 1) * 2 > slots_.size()) Grow(slots_.empty() ? 16 : slots_.size() * 2);
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t i = Home(key);; i = (i + 1) & mask) {
    Slot& slot = slots_[i];
    if (slot.value == kNone) {
      slot.key = key;
      slot.value = value;
      ++used_;
      return true;
    }
    if (slot.key == key) return false;
  }
}

void NameIndex::Erase(NameKey key) {
  if (slots_.empty()) return;
  const std::size_t mask = slots_.size() - 1;
  std::size_t hole = Home(key);
  for (;; hole = (hole + 1) & mask) {
    if (slots_[hole].value == kNone) return;
    if (slots_[hole].key == key) break;
  }
  // Shift later members of the probe run back into the hole so no lookup stops early.
  for (std::size_t next = (hole + 1) & mask; slots_[next].value != kNone;
       next = (next + 1) & mask) {
    const std::size_t home = Home(slots_[next].key);
    const bool between =
        hole <= next ? (home > hole && home <= next) : (home > hole || home <= next);
    if (!between) {
      slots_[hole] = slots_[next];
      hole = next;
    }
  }
  slots_[hole] = Slot{};
  --used_;
}

}  // namespace vk::dos
