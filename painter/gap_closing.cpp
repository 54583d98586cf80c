#include "painter/gap_closing.h"

#include <algorithm>

#include "painter/outline_scan.h"

namespace paint {
namespace {

// One pass of a square's dilation (any set pixel within r) or erosion (every pixel within r
// set), first along rows, then along columns, with running counts. Outside the canvas counts
// as unset for dilation and as set for erosion, so that the canvas edge never shrinks an
// outline nor grows one.
void SquarePass(std::vector<uint8_t>& mask, int W, int H, int r, bool erode) {
  const int window = 2 * r + 1;
  std::vector<uint8_t> tmp(mask.size());
  std::vector<int> count(static_cast<size_t>(W) + 1);
  // Rows: count[x] holds the set pixels in columns [0, x).
  for (int y = 0; y < H; ++y) {
    const uint8_t* row = &mask[static_cast<size_t>(y) * W];
    uint8_t* dst = &tmp[static_cast<size_t>(y) * W];
    count[0] = 0;
    for (int x = 0; x < W; ++x) count[x + 1] = count[x] + row[x];
    for (int x = 0; x < W; ++x) {
      const int lo = std::max(0, x - r), hi = std::min(W, x + r + 1);
      const int set = count[hi] - count[lo] + (erode ? window - (hi - lo) : 0);
      dst[x] = erode ? set == window : set > 0;
    }
  }
  // Columns: a running sum per column over the rows [y - r, y + r].
  std::vector<int> colSum(static_cast<size_t>(W), 0);
  for (int y = 0; y < std::min(r, H); ++y)
    for (int x = 0; x < W; ++x) colSum[x] += tmp[static_cast<size_t>(y) * W + x];
  for (int y = 0; y < H; ++y) {
    if (y + r < H)
      for (int x = 0; x < W; ++x) colSum[x] += tmp[static_cast<size_t>(y + r) * W + x];
    const int inside = std::min(H, y + r + 1) - std::max(0, y - r);
    uint8_t* dst = &mask[static_cast<size_t>(y) * W];
    for (int x = 0; x < W; ++x) {
      const int set = colSum[x] + (erode ? window - inside : 0);
      dst[x] = erode ? set == window : set > 0;
    }
    if (y - r >= 0)
      for (int x = 0; x < W; ++x) colSum[x] -= tmp[static_cast<size_t>(y - r) * W + x];
  }
}

}  // namespace

void CloseOutlineGaps(std::span<const engine::Color8> art, int W, int H, int threshold, int gap,
                      std::vector<engine::Color8>& out) {
  out.assign(art.begin(), art.end());
  if (gap <= 0 || W <= 0 || H <= 0 || art.size() != static_cast<size_t>(W) * H) return;
  std::vector<uint8_t> mask(art.size());
  for (size_t i = 0; i < art.size(); ++i) mask[i] = !IsPaintable(art[i], threshold);
  const int r = (gap + 1) / 2;
  SquarePass(mask, W, H, r, false);
  SquarePass(mask, W, H, r, true);
  for (size_t i = 0; i < art.size(); ++i)
    if (mask[i] && IsPaintable(out[i], threshold)) out[i] = engine::Color8{0, 0, 0, 255};
}

}  // namespace paint
