// Where a slider stands on its track, and where a cell of the track takes the view. The places
// run from 0 (the first window-full) to `last` (the last window-full; places beyond it count as
// `last`). The slider is on the last cell only from `last` on; the places before it share the
// other cells in equal parts, from place 0 on the first cell.
//
// A click on a cell takes the view to the first place of that cell, so that the slider then
// stands on the cell clicked. Only where there are fewer places than cells are some cells
// nobody's: a click there goes to the first place of the next cell that has one.
#pragma once

#include <cstdint>

namespace vk::viewer {

// The cell (0 … cells − 1) of place `at` among the places 0 … `last`.
int SliderCellOf(uint64_t at, uint64_t last, int cells);

// The first place whose cell is `cell` or, where that cell has none, a later one.
uint64_t SliderPlaceAt(int cell, uint64_t last, int cells);

}  // namespace vk::viewer
