#include "viewer/slider_scale.h"

namespace vk::viewer {

namespace {

// The places may be byte offsets of a big file: the products are taken in 128 bits.
using Wide = unsigned __int128;

}  // namespace

int SliderCellOf(uint64_t at, uint64_t last, int cells) {
  const int lastCell = cells - 1;
  if (lastCell <= 0 || at == 0) return 0;
  if (at >= last) return lastCell;
  return static_cast<int>(Wide{at} * static_cast<unsigned>(lastCell) / last);
}

uint64_t SliderPlaceAt(int cell, uint64_t last, int cells) {
  const int lastCell = cells - 1;
  if (cell <= 0 || lastCell <= 0 || last == 0) return 0;
  if (cell >= lastCell) return last;
  // cell × last ÷ lastCell, upwards: the least place that the cell's share reaches.
  const auto share = static_cast<unsigned>(lastCell);
  return static_cast<uint64_t>((Wide{static_cast<unsigned>(cell)} * last + share - 1) / share);
}

}  // namespace vk::viewer
