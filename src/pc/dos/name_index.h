// A hash table from DOS names to entry numbers: open addressing with linear probing and
// backward-shift deletion, so a directory of 100,000 names is looked up and shrunk without
// allocating per name.
#pragma once

#include <cstdint>
#include <vector>

#include "pc/dos/name_key.h"

namespace vk::dos {

class NameIndex {
 public:
  static constexpr uint32_t kNone = UINT32_MAX;

  void Clear();
  void Reserve(std::size_t count);
  uint32_t Find(NameKey key) const;
  bool Contains(NameKey key) const { return Find(key) != kNone; }
  // False when the name is already there.
  bool Insert(NameKey key, uint32_t value);
  void Erase(NameKey key);
  std::size_t size() const { return used_; }
  std::size_t Bytes() const { return slots_.capacity() * sizeof(Slot); }

 private:
  struct Slot {
    NameKey key;
    uint32_t value = kNone;
  };
  std::size_t Home(NameKey key) const { return key.Hash() & (slots_.size() - 1); }
  void Grow(std::size_t capacity);

  std::vector<Slot> slots_;
  std::size_t used_ = 0;
};

}  // namespace vk::dos
