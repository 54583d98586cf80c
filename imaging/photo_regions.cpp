// Labelling by flood fill with an explicit stack (no recursion, whatever the picture).
#include "imaging/photo_regions.h"

#include <algorithm>

namespace photo_page {

// Scans the mask in row order and floods outward from each matching pixel that has no label yet,
// so ids count up from 0 and index area and extent directly. The functions below each label the
// mask afresh, then judge a pixel by its part's totals.
Parts FindParts(const Mask& mask, uint8_t value) {
  const int w = mask.width, h = mask.height;
  Parts parts;
  parts.label = Grid<int32_t>(w, h, -1);
  const bool diagonal = value != 0;
  std::vector<int> stack;
  for (int start = 0; start < static_cast<int>(mask.size()); ++start) {
    if (mask.v[start] != value || parts.label.v[start] >= 0) continue;
    const int32_t id = static_cast<int32_t>(parts.area.size());
    int64_t area = 0;
    int x0 = start % w, x1 = x0, y0 = start / w, y1 = y0;
    // Pixels are labelled when pushed, not when popped, so none enters the stack twice or is
    // counted twice in area.
    parts.label.v[start] = id;
    stack.push_back(start);
    while (!stack.empty()) {
      const int i = stack.back();
      stack.pop_back();
      ++area;
      const int x = i % w, y = i / w;
      x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
      for (int ny = std::max(0, y - 1); ny <= std::min(h - 1, y + 1); ++ny)
        for (int nx = std::max(0, x - 1); nx <= std::min(w - 1, x + 1); ++nx) {
          if (!diagonal && nx != x && ny != y) continue;
          const int n = ny * w + nx;
          if (mask.v[n] == value && parts.label.v[n] < 0) {
            parts.label.v[n] = id;
            stack.push_back(n);
          }
        }
    }
    parts.area.push_back(area);
    // Both end pixels count: columns 3 to 7 give 4 + 1 = 5, and a lone pixel gives 1.
    parts.extent.push_back(std::max(x1 - x0, y1 - y0) + 1);
  }
  return parts;
}

int RemoveSpecks(Mask& lines, int minExtent) {
  const Parts pieces = FindParts(lines, 1);
  int removed = 0;
  for (int extent : pieces.extent) removed += extent < minExtent;
  if (removed == 0) return 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    const int32_t id = pieces.label.v[i];
    // The id test comes first because paper pixels hold -1, which must not index extent. A piece
    // exactly minExtent long stays.
    if (id >= 0 && pieces.extent[id] < minExtent) lines.v[i] = 0;
  }
  return removed;
}

void FillSmallIslands(Mask& lines, int64_t minArea) {
  const Parts regions = FindParts(lines, 0);
  // Areas were measured before the first write, so filling one island cannot alter the verdict on
  // another.
  for (size_t i = 0; i < lines.size(); ++i) {
    const int32_t id = regions.label.v[i];
    if (id >= 0 && regions.area[id] < minArea) lines.v[i] = 1;
  }
}

int CountRegions(const Mask& lines, int64_t minArea) {
  const Parts regions = FindParts(lines, 0);
  return static_cast<int>(std::count_if(regions.area.begin(), regions.area.end(),
                                        [&](int64_t a) { return a >= minArea; }));
}

}  // namespace photo_page
