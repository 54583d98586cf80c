// The steps: (1) each pixel's distance along its row to the nearest outline; (2) the disc's
// centres (pixels whose disc holds no outline), found from those distances row by row, as
// runs joined into connected places (8-neighbours, a union-find over runs); (3) each pixel
// covered by a disc gets its place's label, or "contested" when discs of two places cover it;
// (4) pixels no disc covers (corners, thin parts) take the label of the nearest covered pixel
// through paper; (5) two 4-neighbours with different labels both become outline, as do the
// contested pixels, which closes every passage between two places.
#include "painter/gap_closing.h"

#include <algorithm>

#include "painter/outline_scan.h"

namespace paint {
namespace {

constexpr int32_t kUncovered = -1, kOutline = -2, kClosed = -3;
// Row distances are bytes, and the disc's rows are walked for every pixel.
constexpr int kMaxGap = 64;

struct Run {
  int x0, x1;
  int32_t id;  // union-find parent at first, then the place's label
};

struct Interval {
  int x0, x1;
  int32_t label;
};

int32_t Root(std::vector<int32_t>& parent, int32_t i) {
  while (parent[i] != i) i = parent[i] = parent[parent[i]];
  return i;
}

}  // namespace

void CloseOutlineGaps(std::span<const engine::Color8> art, int W, int H, int threshold, int gap,
                      std::vector<engine::Color8>& out) {
  out.assign(art.begin(), art.end());
  if (gap <= 0 || W <= 0 || H <= 0 || art.size() != static_cast<size_t>(W) * H) return;
  const size_t cells = art.size();
  gap = std::min(gap, kMaxGap);
  // The disc: offsets (dx, dy) with 4 (dx^2 + dy^2) <= (gap + 1)^2; half[dy] is its half-width
  // in row dy, r its reach up and down.
  const int d2 = (gap + 1) * (gap + 1);
  int r = 0;
  while (4 * (r + 1) * (r + 1) <= d2) ++r;
  std::vector<int> half(static_cast<size_t>(2 * r + 1));
  for (int dy = -r; dy <= r; ++dy) {
    int w = 0;
    while (4 * ((w + 1) * (w + 1) + dy * dy) <= d2) ++w;
    half[dy + r] = w;
  }
  // (1) Distance along the row to the nearest outline pixel, capped past the disc's width (the
  // canvas edge is not an outline: a region at the edge is not narrow).
  const int cap = half[r] + 1;
  std::vector<uint8_t> dist(cells);
  for (int y = 0; y < H; ++y) {
    const engine::Color8* row = &art[static_cast<size_t>(y) * W];
    uint8_t* d = &dist[static_cast<size_t>(y) * W];
    int last = -cap - 1;
    for (int x = 0; x < W; ++x) {
      if (!IsPaintable(row[x], threshold)) last = x;
      d[x] = static_cast<uint8_t>(std::min(x - last, cap));
    }
    last = W + cap + 1;
    for (int x = W - 1; x >= 0; --x) {
      if (d[x] == 0) last = x;
      d[x] = static_cast<uint8_t>(std::min<int>(d[x], last - x));
    }
  }
  // (2) Centres, row by row, as runs; each row's runs are joined to the row below's.
  std::vector<Run> runs;
  std::vector<size_t> rowStart(static_cast<size_t>(H) + 1);
  std::vector<int32_t> parent;
  std::vector<uint8_t> centre(static_cast<size_t>(W));
  for (int y = 0; y < H; ++y) {
    std::fill(centre.begin(), centre.end(), uint8_t{1});
    for (int dy = -r; dy <= r; ++dy) {
      if (y + dy < 0 || y + dy >= H) continue;
      const uint8_t* d = &dist[static_cast<size_t>(y + dy) * W];
      const uint8_t need = static_cast<uint8_t>(half[dy + r] + 1);
      for (int x = 0; x < W; ++x) centre[x] &= d[x] >= need;
    }
    rowStart[y] = runs.size();
    for (int x = 0; x < W;) {
      if (!centre[x]) {
        ++x;
        continue;
      }
      const int x0 = x;
      while (x < W && centre[x]) ++x;
      const auto id = static_cast<int32_t>(parent.size());
      parent.push_back(id);
      runs.push_back({x0, x - 1, id});
    }
    if (y == 0) continue;
    // 8-neighbours: runs of the two rows that overlap or touch at a corner.
    size_t a = rowStart[y - 1], b = rowStart[y];
    const size_t aEnd = rowStart[y], bEnd = runs.size();
    while (a < aEnd && b < bEnd) {
      if (runs[a].x1 + 1 >= runs[b].x0 && runs[b].x1 + 1 >= runs[a].x0) {
        const int32_t ra = Root(parent, runs[a].id), rb = Root(parent, runs[b].id);
        if (ra != rb) parent[std::max(ra, rb)] = std::min(ra, rb);
      }
      if (runs[a].x1 < runs[b].x1)
        ++a;
      else
        ++b;
    }
  }
  rowStart[H] = runs.size();
  for (Run& run : runs) run.id = Root(parent, run.id);

  // (3) Each row's cover: the runs of the rows within reach, widened by the disc's half-width
  // there, swept in order of their left ends. The furthest reach so far (and its label) and the
  // furthest reach of any other label tell where two places' discs overlap.
  std::vector<int32_t> label(cells);
  std::vector<Interval> cover;
  std::vector<size_t> uncovered;  // paper no disc covers
  bool closedAny = false;
  const engine::Color8 kInk{0, 0, 0, 255};
  for (int y = 0; y < H; ++y) {
    int32_t* L = &label[static_cast<size_t>(y) * W];
    const uint8_t* d = &dist[static_cast<size_t>(y) * W];
    for (int x = 0; x < W; ++x) L[x] = d[x] == 0 ? kOutline : kUncovered;
    cover.clear();
    for (int dy = -r; dy <= r; ++dy) {
      if (y + dy < 0 || y + dy >= H) continue;
      const int w = half[dy + r];
      for (size_t i = rowStart[y + dy]; i < rowStart[y + dy + 1]; ++i)
        cover.push_back({std::max(0, runs[i].x0 - w), std::min(W - 1, runs[i].x1 + w), runs[i].id});
    }
    std::sort(cover.begin(), cover.end(),
              [](const Interval& p, const Interval& q) { return p.x0 < q.x0; });
    int maxEnd = -1, otherEnd = -1;
    int32_t maxLabel = kUncovered;
    for (const Interval& c : cover) {
      const int x0 = c.x0, x1 = c.x1;
      const int32_t l = c.label;
      // Up to maxEnd the row is written already: another label's cover there is contested,
      // the same label's is this one's already.
      const int contestedTo = std::min(x1, l != maxLabel ? maxEnd : otherEnd);
      if (contestedTo >= x0) {
        std::fill(L + x0, L + contestedTo + 1, kClosed);
        closedAny = true;
      }
      if (x1 > maxEnd) {
        std::fill(L + std::max(x0, maxEnd + 1), L + x1 + 1, l);
        if (l != maxLabel) otherEnd = maxEnd, maxLabel = l;
        maxEnd = x1;
      } else if (l != maxLabel) {
        otherEnd = std::max(otherEnd, x1);
      }
    }
    for (int x = 0; x < W; ++x) {
      if (L[x] == kUncovered) uncovered.push_back(static_cast<size_t>(y) * W + x);
    }
  }

  // With one place and nothing contested there is nothing to close.
  const bool onePlace =
      std::all_of(runs.begin(), runs.end(), [&](const Run& run) { return run.id == runs[0].id; });
  if (onePlace && !closedAny) return;

  // (4) Uncovered paper takes the label of the nearest covered paper, breadth first.
  auto neighbours = [W, H](size_t i, auto&& visit) {
    const int x = static_cast<int>(i % W), y = static_cast<int>(i / W);
    if (x > 0) visit(i - 1);
    if (x + 1 < W) visit(i + 1);
    if (y > 0) visit(i - W);
    if (y + 1 < H) visit(i + W);
  };
  std::vector<size_t> queue;
  for (size_t i : uncovered) {
    int32_t found = kUncovered;
    neighbours(i, [&](size_t j) {
      if (found < 0 && label[j] >= 0) found = label[j];
    });
    if (found >= 0) {
      label[i] = found;
      queue.push_back(i);
    }
  }
  for (size_t head = 0; head < queue.size(); ++head) {
    const size_t i = queue[head];
    neighbours(i, [&](size_t j) {
      if (label[j] == kUncovered) label[j] = label[i], queue.push_back(j);
    });
  }

  // (5) Where two places meet, both sides close.
  for (int y = 0; y < H; ++y) {
    int32_t* L = &label[static_cast<size_t>(y) * W];
    int32_t* up = y + 1 < H ? L + W : nullptr;
    for (int x = 0; x < W; ++x) {
      if (L[x] < 0) continue;
      if (x + 1 < W && L[x + 1] >= 0 && L[x + 1] != L[x]) L[x] = L[x + 1] = kClosed;
      if (up && up[x] >= 0 && L[x] >= 0 && up[x] != L[x]) L[x] = up[x] = kClosed;
    }
  }
  for (size_t i = 0; i < cells; ++i)
    if (label[i] == kClosed) out[i] = kInk;
}

}  // namespace paint
