// Immediate mode's DrawSpans: runs of pixel spans regrouped into few tall primitives that cover
// exactly the same pixels.
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "platform/gfx/gl_internal.h"
#include "platform/gfx/immediate.h"
#include "platform/gfx/immediate_state.h"
#include "platform/gfx/vertex_stream.h"

namespace engine::Immediate {

namespace {

// Span geometry. One quad per span is one thin primitive per pixel row: a software rasteriser
// shades whole blocks of pixels for each, and any GPU sets each up on its own. Under the pixel
// matrix of the viewport the spans are regrouped into few, tall primitives covering exactly the
// same pixels:
//  - the spans of consecutive rows that overlap form a run;
//  - each side of a run is split into as few straight lines as possible; at the centre line of
//    every row it bounds, a line passes between the centre of the row's end pixel and the
//    centre of the pixel beyond it, kEdgeMargin clear of both (float error and the GPU's
//    vertex snapping stay far below that);
//  - the run is cut into blocks of rows; a block is a rectangle with whole-pixel corners in the
//    middle and, on each side, one quad per line, between the line and the rectangle.
// All other edges lie on whole-pixel lines, where no pixel centre is, except the quads'
// diagonals, whose centres go to exactly one of the two triangles. So each row covers its span
// exactly and a pixel gets one fragment per span covering it, as with one quad per span. The
// drawing order changes, which cannot change the result: every span of one call gives a pixel
// the same fragment.
constexpr double kEdgeMargin = 1.0 / 16;  // pixels
constexpr double kMaxSlope = 4096;        // pixels per row a line may run sideways
constexpr double kSnap = 1e-6;            // float noise on whole-pixel positions

// x = c + k * (y - (first + 0.5)), y counted in rows from the run's bottom edge.
struct EdgeLine {
  double c, k;
  int first, end;  // the run rows [first, end) it bounds
  double At(double y) const { return c + k * (y - (first + 0.5)); }
};

// The lines still possible for one side: a convex polygon of (slope, offset) pairs. Each row
// adds at most two corners; a line that would need more than fit simply ends there.
struct Candidates {
  struct Corner {
    double k, c;
  };
  std::array<Corner, 32> corners;
  size_t size = 0;
};

// Scratch of the span geometry, reused between calls.
struct SpanScratch {
  std::vector<Span> sorted;
  std::vector<int> next;  // index in sorted of the span continuing the run one row up, or -1
  std::vector<char> continued;
  std::vector<int> lefts, rights;  // per run row: the span's first and last column
  std::vector<EdgeLine> leftEdges, rightEdges;
  std::vector<double> leftReach, rightReach;  // per run row: how far the side lines come in
};

SpanScratch& spanScratch() {
  static SpanScratch s;
  return s;
}

// Keeps in `out` the part of `in` where lo <= c + k * t <= hi; false when nothing is left (or
// it might not fit).
bool ClipToStrip(const Candidates& in, Candidates& out, double t, double lo, double hi) {
  out.size = 0;
  if (in.size + 2 > in.corners.size()) return false;
  using Corner = Candidates::Corner;
  for (size_t i = 0, prev = in.size - 1; i < in.size; prev = i++) {
    const Corner p = in.corners[prev], q = in.corners[i];
    const double vp = p.c + p.k * t, vq = q.c + q.k * t;
    auto at = [&](double u) { return Corner{p.k + u * (q.k - p.k), p.c + u * (q.c - p.c)}; };
    // The crossings of the edge p -> q with the strip's two sides, in order along the edge.
    double u1 = -1, u2 = -1;
    if ((vp < lo) != (vq < lo) && vp != lo && vq != lo) u1 = (lo - vp) / (vq - vp);
    if ((vp > hi) != (vq > hi) && vp != hi && vq != hi) u2 = (hi - vp) / (vq - vp);
    if (u1 > u2) std::swap(u1, u2);
    if (u1 >= 0) out.corners[out.size++] = at(u1);
    if (u2 >= 0) out.corners[out.size++] = at(u2);
    if (vq >= lo && vq <= hi) out.corners[out.size++] = q;
  }
  return out.size > 0;
}

// Splits run rows [0, n) of one side into straight lines, each as long as it can be (which
// gives the fewest): a line goes on while some line passes within bounds(r) = [lo, hi] at the
// centre of each of its rows.
template <class Bounds>
void StraightEdges(int n, Bounds bounds, std::vector<EdgeLine>& out) {
  out.clear();
  Candidates a, b;
  for (int first = 0; first < n;) {
    const auto [lo, hi] = bounds(first);
    Candidates* kept = &a;
    Candidates* cut = &b;
    kept->corners[0] = {-kMaxSlope, lo};
    kept->corners[1] = {kMaxSlope, lo};
    kept->corners[2] = {kMaxSlope, hi};
    kept->corners[3] = {-kMaxSlope, hi};
    kept->size = 4;
    int end = first + 1;
    for (; end < n; ++end) {
      const auto [rowLo, rowHi] = bounds(end);
      if (!ClipToStrip(*kept, *cut, end - first, rowLo, rowHi)) break;
      std::swap(kept, cut);
    }
    // The mean of the corners lies inside the convex polygon.
    double k = 0, c = 0;
    for (size_t i = 0; i < kept->size; ++i) k += kept->corners[i].k, c += kept->corners[i].c;
    const double count = static_cast<double>(kept->size);
    out.push_back({c / count, k / count, first, end});
    first = end;
  }
}

// Whether the matrices map one unit to one pixel of the viewport, (0, 0) at its bottom-left
// corner: the only case in which spans are regrouped.
bool IsViewportPixelMatrix(const Mat4& mvp) {
  GLint viewport[4] = {0, 0, 0, 0};
  glGetIntegerv(GL_VIEWPORT, viewport);
  if (viewport[2] <= 0 || viewport[3] <= 0) return false;
  const Mat4 pixel =
      Mat4::Ortho(0, static_cast<float>(viewport[2]), 0, static_cast<float>(viewport[3]), -1, 1);
  for (int r : {0, 1, 3})
    for (int c = 0; c < 4; ++c)
      if (std::abs(mvp.at(r, c) - pixel.at(r, c)) > 1e-6f * std::abs(pixel.at(r, c))) return false;
  return true;
}

// Appends quads with a horizontal bottom and top edge: bottom-left, bottom-right, top-right,
// top-left x, each corner with its uv (the position over the pixel matrix's extent).
class QuadWriter {
public:
  QuadWriter(std::vector<engine::Vertex>& vertices, std::vector<uint32_t>& indices, ColorF color,
             Vec2 origin, Vec2 extent)
      : vertices_(vertices), indices_(indices), color_(color), origin_(origin), extent_(extent) {}

  void Quad(double bl, double br, double bottom, double tr, double tl, double top) {
    auto base = static_cast<uint32_t>(vertices_.size());
    Corner(bl, bottom);
    Corner(br, bottom);
    Corner(tr, top);
    Corner(tl, top);
    indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
  // Pixels x0..x1 of row y.
  void Row(int y, int x0, int x1) { Quad(x0, x1 + 1, y, x1 + 1, x0, y + 1); }

private:
  void Corner(double x, double y) {
    const float fx = static_cast<float>(x), fy = static_cast<float>(y);
    vertices_.push_back(
        {{fx, fy, 0}, {(fx - origin_.x) / extent_.x, (fy - origin_.y) / extent_.y}, color_});
  }

  std::vector<engine::Vertex>& vertices_;
  std::vector<uint32_t>& indices_;
  ColorF color_;
  Vec2 origin_, extent_;
};

// Sorts the spans row by row, left to right, and links them into runs: a span continues the run
// of the first span one row down that overlaps it and is not continued yet.
void LinkRuns(std::span<const Span> spans, SpanScratch& g) {
  g.sorted.clear();
  for (const Span& span : spans)
    g.sorted.push_back({span.y, std::min(span.x0, span.x1), std::max(span.x0, span.x1)});
  std::sort(g.sorted.begin(), g.sorted.end(), [](const Span& a, const Span& b) {
    return a.y != b.y ? a.y < b.y : (a.x0 != b.x0 ? a.x0 < b.x0 : a.x1 < b.x1);
  });
  const size_t n = g.sorted.size();
  g.next.assign(n, -1);
  g.continued.assign(n, 0);
  size_t below = 0;
  while (below < n) {
    const int y = g.sorted[below].y;
    size_t above = below;
    while (above < n && g.sorted[above].y == y) ++above;
    size_t aboveEnd = above;
    while (aboveEnd < n && g.sorted[aboveEnd].y == y + 1) ++aboveEnd;
    for (size_t i = below, j = above; i < above && j < aboveEnd;) {
      const Span &a = g.sorted[i], &b = g.sorted[j];
      if (a.x1 < b.x0) {
        ++i;
      } else if (b.x1 < a.x0) {
        ++j;
      } else {
        g.next[i] = static_cast<int>(j);
        g.continued[j] = 1;
        ++i, ++j;
      }
    }
    below = above;
  }
}

// Draws the run starting at sorted span `start`, as blocks of rows (see above).
void WriteRun(size_t start, SpanScratch& g, QuadWriter& out) {
  const int y0 = g.sorted[start].y;
  g.lefts.clear();
  g.rights.clear();
  for (int i = static_cast<int>(start); i >= 0; i = g.next[static_cast<size_t>(i)]) {
    g.lefts.push_back(g.sorted[static_cast<size_t>(i)].x0);
    g.rights.push_back(g.sorted[static_cast<size_t>(i)].x1);
  }
  const int rows = static_cast<int>(g.lefts.size());
  auto left = [&](int r) { return g.lefts[static_cast<size_t>(r)]; };
  auto right = [&](int r) { return g.rights[static_cast<size_t>(r)]; };
  if (rows == 1) return out.Row(y0, left(0), right(0));

  // Left lines between the centres of pixels x0 - 1 and x0, right between x1 and x1 + 1.
  StraightEdges(
      rows,
      [&](int r) {
        return std::pair{left(r) - 0.5 + kEdgeMargin, left(r) + 0.5 - kEdgeMargin};
      },
      g.leftEdges);
  StraightEdges(
      rows,
      [&](int r) {
        return std::pair{right(r) + 0.5 + kEdgeMargin, right(r) + 1.5 - kEdgeMargin};
      },
      g.rightEdges);
  // How far into the run each row's side lines come, at the row's bottom or top edge.
  g.leftReach.resize(static_cast<size_t>(rows));
  g.rightReach.resize(static_cast<size_t>(rows));
  for (const EdgeLine& e : g.leftEdges)
    for (int r = e.first; r < e.end; ++r)
      g.leftReach[static_cast<size_t>(r)] = std::max(e.At(r), e.At(r + 1));
  for (const EdgeLine& e : g.rightEdges)
    for (int r = e.first; r < e.end; ++r)
      g.rightReach[static_cast<size_t>(r)] = std::min(e.At(r), e.At(r + 1));

  size_t li = 0, ri = 0;  // the first line of each side reaching the current block
  for (int b0 = 0; b0 < rows;) {
    // A block grows while its rectangle keeps at least half of its widest row.
    double reachL = g.leftReach[static_cast<size_t>(b0)];
    double reachR = g.rightReach[static_cast<size_t>(b0)];
    int widest = right(b0) - left(b0) + 1;
    int b1 = b0 + 1;
    for (; b1 < rows; ++b1) {
      const double l = std::max(reachL, g.leftReach[static_cast<size_t>(b1)]);
      const double r = std::min(reachR, g.rightReach[static_cast<size_t>(b1)]);
      const int w = std::max(widest, right(b1) - left(b1) + 1);
      if (2 * (std::floor(r + kSnap) - std::ceil(l - kSnap)) < w) break;
      reachL = l, reachR = r, widest = w;
    }
    while (g.leftEdges[li].end <= b0) ++li;
    while (g.rightEdges[ri].end <= b0) ++ri;
    if (b1 - b0 == 1) {
      out.Row(y0 + b0, left(b0), right(b0));
      b0 = b1;
      continue;
    }
    const double xl = std::ceil(reachL - kSnap), xr = std::floor(reachR + kSnap);
    out.Quad(xl, xr, y0 + b0, xr, xl, y0 + b1);
    for (size_t i = li; i < g.leftEdges.size() && g.leftEdges[i].first < b1; ++i) {
      const EdgeLine& e = g.leftEdges[i];
      const int p0 = std::max(e.first, b0), p1 = std::min(e.end, b1);
      const double bl = std::min(e.At(p0), xl), tl = std::min(e.At(p1), xl);
      if (bl < xl || tl < xl) out.Quad(bl, xl, y0 + p0, xl, tl, y0 + p1);
    }
    for (size_t i = ri; i < g.rightEdges.size() && g.rightEdges[i].first < b1; ++i) {
      const EdgeLine& e = g.rightEdges[i];
      const int p0 = std::max(e.first, b0), p1 = std::min(e.end, b1);
      const double br = std::max(e.At(p0), xr), tr = std::max(e.At(p1), xr);
      if (br > xr || tr > xr) out.Quad(xr, br, y0 + p0, tr, xr, y0 + p1);
    }
    b0 = b1;
  }
}

}  // namespace

void DrawSpans(std::span<const Span> spans) {
  if (spans.empty() || !detail::Prepare(false)) return;
  detail::State& s = detail::state();
  s.vertices.clear();
  s.indices.clear();
  QuadWriter out(s.vertices, s.indices, s.color, s.pixelOrigin, s.pixelExtent);
  if (IsViewportPixelMatrix(s.projection * s.modelView)) {
    SpanScratch& g = spanScratch();
    LinkRuns(spans, g);
    for (size_t start = 0; start < g.sorted.size(); ++start)
      if (!g.continued[start]) WriteRun(start, g, out);
  } else {
    for (const Span& span : spans)
      out.Row(span.y, std::min(span.x0, span.x1), std::max(span.x0, span.x1));
  }
  VertexStream::Draw(Primitive::Triangles, s.vertices, s.indices);
}

}  // namespace engine::Immediate
