#include "viewer/hex_row.h"

#include <algorithm>

namespace vk::viewer {

namespace {

constexpr int kNarrowArea = 50;
constexpr uint64_t kNarrowFileMax = 0x7FFF8;  // 524,280 bytes
constexpr char kDigits[] = "0123456789ABCDEF";

struct Layout {
  int offsetDigits;
  int firstByteColumn;  // 1-based
  int firstCharColumn;
  int length;
};

constexpr Layout kWide{6, 10, 60, 75};
constexpr Layout kNarrow{5, 8, 33, 40};

}  // namespace

int HexBytesPerRow(int areaWidth, uint64_t fileSize) {
  return areaWidth <= kNarrowArea && fileSize > 0 && fileSize - 1 < kNarrowFileMax ? 8 : 16;
}

int HexRowLength(int bytesPerRow) {
  return bytesPerRow == 8 ? kNarrow.length : kWide.length;
}

std::string HexRow(std::span<const uint8_t> bytes, uint64_t offset, int bytesPerRow,
                   bool sevenBit) {
  const Layout& layout = bytesPerRow == 8 ? kNarrow : kWide;
  std::string row(static_cast<std::size_t>(layout.length), ' ');
  for (int d = 0; d < layout.offsetDigits; ++d) {
    const int shift = 4 * (layout.offsetDigits - 1 - d);
    row[static_cast<std::size_t>(d)] = kDigits[(offset >> shift) & 0xF];
  }
  const std::size_t count =
      std::min<std::size_t>(bytes.size(), static_cast<std::size_t>(bytesPerRow));
  for (std::size_t k = 0; k < count; ++k) {
    const uint8_t byte = bytes[k];
    const std::size_t pair = static_cast<std::size_t>(layout.firstByteColumn - 1) + 3 * k;
    row[pair] = kDigits[byte >> 4];
    row[pair + 1] = kDigits[byte & 0xF];
    uint8_t shown = byte;
    if (sevenBit) {
      shown = static_cast<uint8_t>(byte & 0x7F);
      if (shown < 0x20 || shown > 0x7E) shown = '.';
    }
    row[static_cast<std::size_t>(layout.firstCharColumn - 1) + k] = static_cast<char>(shown);
  }
  return row;
}

std::string ShownPart(const std::string& row, int h, int width) {
  std::string shown(static_cast<std::size_t>(std::max(width, 0)), ' ');
  const int length = static_cast<int>(row.size());
  if (h >= length || h >= width) return shown;
  const int take = std::min(length - h, width);
  std::copy_n(row.begin() + h, take, shown.begin());
  return shown;
}

}  // namespace vk::viewer
