// What the toolkit tests share: a PC on the headless console, colour sets whose roles have
// attributes that tell them apart, and screen snapshots.
#pragma once

#include <vector>

#include "pc/keys.h"
#include "pc/video.h"
#include "support/headless_pc.h"
#include "toolkit/color_set.h"

namespace vk::tk::test {

// The key of a typed character.
inline pc::KeyCode Char(char ch) {
  return pc::KeyOfChar(static_cast<uint8_t>(ch));
}

// Each role's colour attribute is 0x10 + its index; mono attributes are 0x70 + index.
inline ColorSet TestColors() {
  ColorSet set;
  for (size_t i = 0; i < ColorSet::kPairs; ++i)
    set.pairs[i] = ColorPair{static_cast<uint8_t>(0x10 + i), static_cast<uint8_t>(0x70 + i)};
  return set;
}

// Dialog roles: colour 0x40 + index.
inline DialogColorSet TestDialogColors() {
  DialogColorSet set;
  for (size_t i = 0; i < DialogColorSet::kPairs; ++i)
    set.pairs[i] = ColorPair{static_cast<uint8_t>(0x40 + i), static_cast<uint8_t>(0x70 + i)};
  return set;
}

inline std::vector<pc::Cell> Snapshot(const pc::Video& video) {
  std::vector<pc::Cell> cells;
  for (int row = 0; row < video.rows(); ++row)
    for (int col = 0; col < video.columns(); ++col) cells.push_back(video.At(row, col));
  return cells;
}

// A backdrop in which every cell differs from its neighbours.
inline void FillPattern(pc::Video& video) {
  for (int row = 0; row < video.rows(); ++row)
    for (int col = 0; col < video.columns(); ++col)
      video.Put(row, col,
                pc::Cell{static_cast<uint8_t>('A' + (row * 7 + col) % 26),
                         static_cast<uint8_t>(0x01 + (row + col) % 7)});
}

}  // namespace vk::tk::test
