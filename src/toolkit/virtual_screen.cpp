#include "toolkit/virtual_screen.h"

#include <algorithm>

namespace vk::tk {

VirtualScreen::VirtualScreen(int rows, int columns, pc::Cell fill)
    : rows_(std::max(0, rows)),
      columns_(std::max(0, columns)),
      fill_(fill),
      blocks_(static_cast<size_t>((rows_ + kRowsPerBlock - 1) / kRowsPerBlock)) {}

void VirtualScreen::Clear(pc::Cell fill) {
  fill_ = fill;
  for (auto& block : blocks_) block.reset();
}

pc::Cell* VirtualScreen::Block(int row) {
  auto& block = blocks_[static_cast<size_t>((row - 1) / kRowsPerBlock)];
  if (!block) {
    size_t cells = static_cast<size_t>(kRowsPerBlock) * static_cast<size_t>(columns_);
    block = std::make_unique<pc::Cell[]>(cells);
    std::fill_n(block.get(), cells, fill_);
  }
  return block.get();
}

void VirtualScreen::Put(int row, int col, pc::Cell cell) {
  if (row < 1 || row > rows_ || col < 1 || col > columns_) return;
  int inBlock = (row - 1) % kRowsPerBlock;
  Block(row)[static_cast<size_t>(inBlock) * static_cast<size_t>(columns_) +
             static_cast<size_t>(col - 1)] = cell;
}

pc::Cell VirtualScreen::At(int row, int col) const {
  if (row < 1 || row > rows_ || col < 1 || col > columns_) return pc::Cell{};
  const auto& block = blocks_[static_cast<size_t>((row - 1) / kRowsPerBlock)];
  if (!block) return fill_;
  int inBlock = (row - 1) % kRowsPerBlock;
  return block[static_cast<size_t>(inBlock) * static_cast<size_t>(columns_) +
               static_cast<size_t>(col - 1)];
}

void VirtualScreen::CopyTo(Screen& screen, Rect area, int fromRow, int fromCol) const {
  for (int r = 0; r < area.Height(); ++r) {
    int row = fromRow + r;
    for (int c = 0; c < area.Width(); ++c) {
      int col = fromCol + c;
      bool inside = row >= 1 && row <= rows_ && col >= 1 && col <= columns_;
      screen.PutCell(area.top + r, area.left + c, inside ? At(row, col) : fill_);
    }
  }
}

std::size_t VirtualScreen::blocksInUse() const {
  return static_cast<size_t>(std::count_if(blocks_.begin(), blocks_.end(),
                                           [](const auto& block) { return block != nullptr; }));
}

}  // namespace vk::tk
