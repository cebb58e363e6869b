// One directory of a drive's tree as the record list keeps it: 100 bytes, the line of the tree
// diagram, the depth, the directory's own name and its path. The record's row and path are the
// short forms of the diagram's line and the directory's path: the scanner keeps the full ones
// beside the list, since a search or a deletion must reach the exact directory, and a drive can
// have more than 256 lines.
#pragma once

#include <cstdint>
#include <type_traits>

#include "util/fixed_text.h"

namespace vk::run {

constexpr uint16_t kTreeRecordSize = 100;
constexpr int kTreeNameWidth = 12;
constexpr int kTreePathWidth = 84;

struct TreeRecord {
  uint8_t row = 0;    // the diagram line, modulo 256
  uint8_t level = 0;  // 0 for the root, modulo 256
  util::FixedText<kTreeNameWidth> name;
  util::FixedText<kTreePathWidth> path;
};
static_assert(sizeof(TreeRecord) == kTreeRecordSize);
static_assert(std::is_trivially_copyable_v<TreeRecord>);

}  // namespace vk::run
