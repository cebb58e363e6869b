#include "host/terminal/glyph_matcher.h"

#include <algorithm>
#include <array>
#include <bit>
#include <limits>

namespace vk::host {
namespace {

// The matcher measures in whole units: a dot is 8 units wide and 24 high, so that the edges of
// 1, 2 or 8 columns and of 1, 2, 3, 4 or 8 rows fall on whole units at any glyph height, and
// equal looks compare equal.
constexpr int kDotWidth = 8;
constexpr int kDotHeight = 24;
constexpr int kCellWidth = 8 * kDotWidth;
// Ink in halves: a block inks its parts fully, a Braille dot counts as half of its part.
constexpr int kSolid = 2;
constexpr int kDot = 1;

struct Grid {
  int cols, rows;
};
enum GridId : uint8_t {
  kWhole,
  kHalfRows,
  kHalfColumns,
  kEighthRows,
  kEighthColumns,
  kQuadrantGrid,
  kSextantGrid,
  kBrailleGrid,
  kGridCount
};
constexpr std::array<Grid, kGridCount> kGrids = {
    {{1, 1}, {1, 2}, {2, 1}, {1, 8}, {8, 1}, {2, 2}, {2, 3}, {2, 4}}};

// A candidate inks the parts of its grid whose bits are set (part r × cols + c).
struct Candidate {
  char32_t codePoint;
  GlyphFamily family;
  GridId grid;
  uint8_t parts;
  int ink;
};

std::vector<Candidate> MakeCandidates() {
  using F = GlyphFamily;
  std::vector<Candidate> list = {
      {U'█', F::kHalfBlocks, kWhole, 0b1, kSolid},
      {U'▀', F::kHalfBlocks, kHalfRows, 0b01, kSolid},
      {U'▄', F::kHalfBlocks, kHalfRows, 0b10, kSolid},
      {U'▌', F::kHalfBlocks, kHalfColumns, 0b01, kSolid},
      {U'▐', F::kHalfBlocks, kHalfColumns, 0b10, kSolid},
  };
  for (int k = 1; k < 8; ++k) {
    if (k == 4) continue;  // the halves above
    // Lower k eighths (U+2581..) fill the last k rows; left k eighths (..U+258F) the first k
    // columns.
    list.push_back({static_cast<char32_t>(0x2580 + k), F::kEighthBlocks, kEighthRows,
                    static_cast<uint8_t>(0xFF << (8 - k)), kSolid});
    list.push_back({static_cast<char32_t>(0x2590 - k), F::kEighthBlocks, kEighthColumns,
                    static_cast<uint8_t>((1 << k) - 1), kSolid});
  }
  list.push_back({U'▔', F::kEighthBlocks, kEighthRows, 0x01, kSolid});
  list.push_back({U'▕', F::kEighthBlocks, kEighthColumns, 0x80, kSolid});

  // Quadrants: upper left 1, upper right 2, lower left 4, lower right 8.
  const std::array<std::pair<char32_t, uint8_t>, 10> quadrants = {{{U'▖', 4},
                                                                   {U'▗', 8},
                                                                   {U'▘', 1},
                                                                   {U'▙', 1 | 4 | 8},
                                                                   {U'▚', 1 | 8},
                                                                   {U'▛', 1 | 2 | 4},
                                                                   {U'▜', 1 | 2 | 8},
                                                                   {U'▝', 2},
                                                                   {U'▞', 2 | 4},
                                                                   {U'▟', 2 | 4 | 8}}};
  for (auto [codePoint, parts] : quadrants)
    list.push_back({codePoint, F::kQuadrants, kQuadrantGrid, parts, kSolid});

  // Sextant n (1..6) is part n - 1; the code points count the patterns upwards, leaving out the
  // empty and full ones and the left and right columns, which are ▌ and ▐.
  char32_t sextant = 0x1FB00;
  for (int parts = 1; parts < 63; ++parts) {
    if (parts == 0b010101 || parts == 0b101010) continue;
    list.push_back({sextant++, F::kSextants, kSextantGrid, static_cast<uint8_t>(parts), kSolid});
  }

  // Braille dots 1..3 and 7 are the left column from the top, 4..6 and 8 the right one; dot n
  // is bit n - 1 of the code point.
  constexpr std::array<int, 8> kDotPart = {0, 2, 4, 1, 3, 5, 6, 7};
  for (int dots = 1; dots < 256; ++dots) {
    uint8_t parts = 0;
    for (int bit = 0; bit < 8; ++bit)
      if ((dots >> bit & 1) != 0) parts = static_cast<uint8_t>(parts | 1 << kDotPart[bit]);
    list.push_back({static_cast<char32_t>(0x2800 + dots), F::kBraille, kBrailleGrid, parts, kDot});
  }
  return list;
}

const std::vector<Candidate>& Candidates() {
  static const std::vector<Candidate> candidates = MakeCandidates();
  return candidates;
}

int Overlap(int lo1, int hi1, int lo2, int hi2) {
  return std::max(0, std::min(hi1, hi2) - std::max(lo1, lo2));
}

// The glyph's ink in every part of every grid, in square units.
struct Coverage {
  int64_t total = 0;
  std::array<int64_t, kGridCount> partArea{};
  std::array<std::array<int64_t, 8>, kGridCount> ink{};
};

Coverage Measure(const uint8_t* rows, int height) {
  Coverage coverage;
  const int cellHeight = height * kDotHeight;
  for (int g = 0; g < kGridCount; ++g) {
    const Grid grid = kGrids[static_cast<size_t>(g)];
    const int partWidth = kCellWidth / grid.cols;
    const int partHeight = cellHeight / grid.rows;
    coverage.partArea[static_cast<size_t>(g)] = int64_t{partWidth} * partHeight;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < 8; ++x) {
        if ((rows[y] >> (7 - x) & 1) == 0) continue;
        for (int r = 0; r < grid.rows; ++r) {
          const int dy =
              Overlap(y * kDotHeight, (y + 1) * kDotHeight, r * partHeight, (r + 1) * partHeight);
          if (dy == 0) continue;
          for (int c = 0; c < grid.cols; ++c) {
            const int dx =
                Overlap(x * kDotWidth, (x + 1) * kDotWidth, c * partWidth, (c + 1) * partWidth);
            coverage.ink[static_cast<size_t>(g)][static_cast<size_t>(r * grid.cols + c)] +=
                int64_t{dx} * dy;
          }
        }
      }
    }
  }
  for (int y = 0; y < height; ++y)
    coverage.total += int64_t{std::popcount(rows[y])} * kDotWidth * kDotHeight;
  return coverage;
}

// The squared difference of glyph and candidate over the cell, times kSolid²: a part of area a
// that the candidate inks with v (in halves) and the glyph with s adds v (v a − 2 kSolid s) to
// the glyph's own ink.
int64_t Distance(const Coverage& coverage, const Candidate& candidate) {
  const auto g = static_cast<size_t>(candidate.grid);
  int64_t distance = int64_t{kSolid} * kSolid * coverage.total;
  for (int part = 0; part < 8; ++part) {
    if ((candidate.parts >> part & 1) == 0) continue;
    distance += candidate.ink * (candidate.ink * coverage.partArea[g] -
                                 2 * kSolid * coverage.ink[g][static_cast<size_t>(part)]);
  }
  return distance;
}

}  // namespace

std::vector<char32_t> FamilyMembers(GlyphFamily family) {
  std::vector<char32_t> members;
  for (const Candidate& candidate : Candidates())
    if (candidate.family == family) members.push_back(candidate.codePoint);
  return members;
}

char32_t LookAlike(const uint8_t* rows, int height, const GlyphFamilies& families) {
  if (families.none() || height <= 0) return 0;
  if (std::all_of(rows, rows + height, [](uint8_t row) { return row == 0; })) return U' ';
  const Coverage coverage = Measure(rows, height);
  char32_t best = 0;
  int64_t bestDistance = std::numeric_limits<int64_t>::max();
  for (const Candidate& candidate : Candidates()) {
    if (!Has(families, candidate.family)) continue;
    const int64_t distance = Distance(coverage, candidate);
    if (distance < bestDistance) {
      bestDistance = distance;
      best = candidate.codePoint;
    }
  }
  return best;
}

}  // namespace vk::host
