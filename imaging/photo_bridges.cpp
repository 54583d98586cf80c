// Thinning by the classic two-step rule (a pixel goes when it has 2..6 line neighbours, one
// run of them round it, and lies on the side the step peels), repeated until nothing goes;
// only the line pixels still standing are looked at each round. One run of line neighbours
// and a paper pixel beside it mean that removing the pixel neither splits a line nor joins
// two regions. Then for each skeleton end:
// the skeleton walked back from it (its own line, not to be bridged to), the way it runs, and
// the nearest other skeleton pixel ahead.
#include "imaging/photo_bridges.h"

#include <algorithm>
#include <cmath>

namespace photo_page {
namespace {

// The 8 neighbours in order round a pixel, starting above it.
constexpr int kRoundX[8] = {0, 1, 1, 1, 0, -1, -1, -1};
constexpr int kRoundY[8] = {1, 1, 0, -1, -1, -1, 0, 1};

bool Get(const Mask& m, int x, int y) {
  return x >= 0 && y >= 0 && x < m.width && y < m.height && m.at(x, y);
}

// How many separate runs of line pixels lie round (x, y): 1 at a line's end, 2 along it, 3 or
// more where lines meet. Unlike a count of neighbours it is not fooled by a stair step.
int Ways(const Mask& m, int x, int y) {
  int runs = 0;
  for (int k = 0; k < 8; ++k)
    runs += !Get(m, x + kRoundX[k], y + kRoundY[k]) &&
            Get(m, x + kRoundX[(k + 1) % 8], y + kRoundY[(k + 1) % 8]);
  return runs;
}

// Whether the two-step rule removes (x, y) in step `second`.
bool Peels(const Mask& m, int x, int y, bool second) {
  bool p[8];
  int count = 0;
  // Pixels on the edge stay: whatever lies beyond it could join, through the outside, two
  // paper regions or two parts of a line that only this pixel keeps apart or together.
  if (x == 0 || y == 0 || x == m.width - 1 || y == m.height - 1) return false;
  for (int k = 0; k < 8; ++k) count += p[k] = m.at(x + kRoundX[k], y + kRoundY[k]);
  if (count < 2 || count > 6) return false;
  int runs = 0;
  for (int k = 0; k < 8; ++k) runs += !p[k] && p[(k + 1) % 8];
  if (runs != 1) return false;
  // p[0] above, p[2] right, p[4] below, p[6] left.
  if (!second) return !(p[0] && p[2] && p[4]) && !(p[2] && p[4] && p[6]);
  return !(p[0] && p[2] && p[6]) && !(p[0] && p[4] && p[6]);
}

void DrawBridge(Mask& lines, int x0, int y0, int x1, int y1) {
  const int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
  for (int s = 0; s <= steps; ++s) {
    const int x =
        x0 + static_cast<int>(std::lround(static_cast<double>(x1 - x0) * s / std::max(steps, 1)));
    const int y =
        y0 + static_cast<int>(std::lround(static_cast<double>(y1 - y0) * s / std::max(steps, 1)));
    // A plus-shaped pen: the bridge holds paint back as a 4-connected stroke.
    const int pen[5][2] = {{0, 0}, {1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (const auto& d : pen) {
      const int px = x + d[0], py = y + d[1];
      if (px >= 0 && py >= 0 && px < lines.width && py < lines.height) lines.at(px, py) = 1;
    }
  }
}

}  // namespace

Mask Skeleton(const Mask& lines) {
  Mask skeleton = lines;
  std::vector<int> standing;
  for (int i = 0; i < static_cast<int>(lines.size()); ++i)
    if (lines.v[i]) standing.push_back(i);
  std::vector<int> peeled;
  for (bool changed = true; changed;) {
    changed = false;
    for (bool second : {false, true}) {
      // The step's pixels are chosen together, on the picture as it was, so that a line wears
      // evenly from both sides; each is then removed only if that is still safe on the picture
      // as it now is: removing two at once that were each safe alone can cut a line in two or
      // join two regions.
      peeled.clear();
      for (int i : standing)
        if (skeleton.v[i] && Peels(skeleton, i % lines.width, i / lines.width, second))
          peeled.push_back(i);
      for (int i : peeled)
        if (Peels(skeleton, i % lines.width, i / lines.width, second)) {
          skeleton.v[i] = 0;
          changed = true;
        }
    }
    std::erase_if(standing, [&](int i) { return !skeleton.v[i]; });
  }
  return skeleton;
}

void PruneWhiskers(Mask& skeleton, int length) {
  const int w = skeleton.width;
  std::vector<int> walk;
  for (int e = 0; e < static_cast<int>(skeleton.size()); ++e) {
    if (!skeleton.v[e]) continue;
    const int ways = Ways(skeleton, e % w, e / w);
    if (ways == 0 && length > 1) skeleton.v[e] = 0;  // a lone dot: what is left of a speck
    if (ways != 1) continue;
    // Walk from the end until a junction, the piece's other end, or `length` pixels. Stopping
    // short means the walk closes nothing: it goes.
    walk.assign(1, e);
    for (int at = e; static_cast<int>(walk.size()) < length;) {
      int next = -1;
      for (int k = 0; k < 8 && next < 0; ++k) {
        const int nx = at % w + kRoundX[k], ny = at / w + kRoundY[k];
        const int n = ny * w + nx;
        if (Get(skeleton, nx, ny) &&
            std::find(walk.end() - std::min<size_t>(walk.size(), 3), walk.end(), n) == walk.end())
          next = n;
      }
      if (next < 0 || Ways(skeleton, next % w, next / w) > 2) break;
      walk.push_back(at = next);
    }
    if (static_cast<int>(walk.size()) < length)
      for (int i : walk) skeleton.v[i] = 0;
  }
}

int BridgeGaps(Mask& lines, float reach) {
  if (reach < 1 || lines.v.empty()) return 0;
  const Mask skeleton = Skeleton(lines);
  const int w = lines.width, h = lines.height;
  const int r = static_cast<int>(std::ceil(reach));
  // How far back along its own line an end's own pixels lie, and the point the way it runs
  // is taken from.
  const int ownDepth = 2 * r, wayDepth = std::max(3, r / 2);
  std::vector<int> stamp(skeleton.size(), -1), frontier, next;
  struct Bridge {
    int x0, y0, x1, y1;
  };
  std::vector<Bridge> bridges;
  for (int e = 0; e < static_cast<int>(skeleton.size()); ++e) {
    const int ex = e % w, ey = e / w;
    if (!skeleton.v[e] || Ways(skeleton, ex, ey) != 1) continue;
    // Walk back along the skeleton, stamping the end's own pixels.
    stamp[e] = e;
    frontier.assign(1, e);
    int wayX = ex, wayY = ey;
    for (int depth = 1; depth <= ownDepth && !frontier.empty(); ++depth) {
      next.clear();
      for (int i : frontier)
        for (int k = 0; k < 8; ++k) {
          const int nx = i % w + kRoundX[k], ny = i / w + kRoundY[k];
          if (!Get(skeleton, nx, ny) || stamp[ny * w + nx] == e) continue;
          stamp[ny * w + nx] = e;
          next.push_back(ny * w + nx);
        }
      if (depth <= wayDepth && !next.empty()) wayX = next[0] % w, wayY = next[0] / w;
      frontier.swap(next);
    }
    const float dx = static_cast<float>(ex - wayX), dy = static_cast<float>(ey - wayY);
    const float length = std::hypot(dx, dy);
    if (length < 2) continue;  // a dot has no way to run
    int best = -1;
    float bestDistance = reach + 1;
    for (int y = std::max(0, ey - r); y <= std::min(h - 1, ey + r); ++y)
      for (int x = std::max(0, ex - r); x <= std::min(w - 1, ex + r); ++x) {
        const int i = y * w + x;
        if (!skeleton.v[i] || stamp[i] == e) continue;
        const float tx = static_cast<float>(x - ex), ty = static_cast<float>(y - ey);
        const float distance = std::hypot(tx, ty);
        if (distance >= bestDistance || distance > reach) continue;
        if (tx * dx + ty * dy < 0.5f * distance * length) continue;  // not ahead
        best = i, bestDistance = distance;
      }
    if (best >= 0) bridges.push_back({ex, ey, best % w, best / w});
  }
  for (const Bridge& b : bridges) DrawBridge(lines, b.x0, b.y0, b.x1, b.y1);
  return static_cast<int>(bridges.size());
}

}  // namespace photo_page
