// A virtual screen: an off-screen buffer of character cells of any size, written like the
// screen (direct the screen's writes to it with Screen::SetTarget) and copied into an area of
// the screen from any row and column. Rows are kept in blocks that exist only once something
// was written into them, so a tall buffer of which little is written costs little.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "pc/video.h"
#include "toolkit/rect.h"
#include "toolkit/screen.h"

namespace vk::tk {

class VirtualScreen : public Surface {
 public:
  static constexpr int kRowsPerBlock = 32;

  VirtualScreen(int rows, int columns, pc::Cell fill = pc::Cell{' ', 0x07});

  int rows() const override { return rows_; }
  int columns() const override { return columns_; }
  void Put(int row, int col, pc::Cell cell) override;
  pc::Cell At(int row, int col) const override;

  // Every cell becomes `fill`; the blocks are given back.
  void Clear(pc::Cell fill);
  // Copies the cells from (fromRow, fromCol) on into the screen rectangle `area` through the
  // screen's current target; cells beyond the buffer's edge show the fill cell.
  void CopyTo(Screen& screen, Rect area, int fromRow, int fromCol) const;

  std::size_t blocksInUse() const;

 private:
  pc::Cell* Block(int row);

  int rows_;
  int columns_;
  pc::Cell fill_;
  std::vector<std::unique_ptr<pc::Cell[]>> blocks_;
};

}  // namespace vk::tk
