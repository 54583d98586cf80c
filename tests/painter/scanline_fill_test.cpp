// The fill and the area lock on small hand-drawn fixtures, checked against the spans and
// regions worked out by hand from the rules: outline test, box bounds, column 0, 4-connectivity,
// the order in which spans are found and the outline rim drawn after them.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "painter/outline_scan.h"
#include "painter/scanline_fill.h"
#include "tests/painter/ascii_picture.h"

using engine::Color8;

namespace {
using Picture = painter_test::AsciiPicture;

// One DrawLine call as it arrived: x is one pixel right of the span, x2 one pixel left of it. The
// span 1..5 on row 2 is therefore expected as {6, 0, 2, 2}, and a span touching column 0 gives x2
// = -1.
struct Line {
  float x, x2, y, y2;
  bool operator==(const Line&) const = default;
};

// Stands in for the canvas: calls are kept in arrival order, so a test can check the sequence as
// well as the geometry. Rims have inclusive ends, unlike lines, which overshoot the span by a
// pixel on both sides.
struct Recorder : SpanSink {
  std::vector<Line> lines;
  std::vector<std::array<int, 3>> rims;  // first, last, row
  void DrawLine(float x, float x2, float y, float y2) override { lines.push_back({x, x2, y, y2}); }
  void DrawRim(int first, int last, int y) override { rims.push_back({first, last, y}); }
};

// The part of a FloodFillRange the tests compare, with both ends inclusive.
struct Span {
  int StartX, EndX, Y;
  bool operator==(const Span&) const = default;
};

// Keeps the order of ranges(), which is the order in which the spans were found; sorting here
// would hide a change in how the fill walks.
std::vector<Span> Spans(const ScanlineFill& f) {
  std::vector<Span> out;
  for (const FloodFillRange& r : f.ranges()) out.push_back({r.StartX, r.EndX, r.Y});
  return out;
}

// ClearArea writes through a bool pointer, which a packed std::vector<bool> cannot supply, so it
// fills a zeroed array that is then copied into a vector.
std::vector<bool> Lock(const Picture& p, int x, int y, float tolerance = 200) {
  std::vector<bool> lock(p.W * p.H);
  std::unique_ptr<bool[]> raw(new bool[p.W * p.H]());
  AreaLock().ClearArea(p.Art(tolerance), raw.get(), x, y);
  for (int i = 0; i < p.W * p.H; ++i) lock[i] = raw[i];
  return lock;
}

// Locked pixels as a picture, top row first, for readable failures.
std::vector<std::string> Show(const Picture& p, const std::vector<bool>& lock) {
  // Row 0 is the bottom of the picture, so the rows are emitted from H - 1 down to match the way
  // the fixtures are drawn.
  std::vector<std::string> rows;
  for (int y = p.H - 1; y >= 0; --y) {
    std::string s;
    for (int x = 0; x < p.W; ++x) s += lock[y * p.W + x] ? 'L' : '-';
    rows.push_back(s);
  }
  return rows;
}

// Seven columns by five rows; the paper inside covers columns 1 to 5 and rows 1 to 3.
const Picture kBox({
    "#######",
    "#.....#",
    "#.....#",
    "#.....#",
    "#######",
});
}  // namespace

// A single channel reaching the tolerance makes a pixel paintable. The last colour tells this from
// a sum: 120 + 40 + 40 is 200, yet no channel gets there, so it counts as outline.
TEST(ScanlineFill, CheckPixelThresholds) {
  const Color8 px[] = {{0, 0, 0}, {199, 199, 199}, {200, 0, 0}, {0, 0, 200}, {120, 40, 40}};
  LineArt art{px, 5, 1, 200};
  EXPECT_FALSE(ScanlineFill::CheckPixel(art, 0));
  EXPECT_FALSE(ScanlineFill::CheckPixel(art, 1));
  EXPECT_TRUE(ScanlineFill::CheckPixel(art, 2));
  EXPECT_TRUE(ScanlineFill::CheckPixel(art, 3));
  EXPECT_FALSE(ScanlineFill::CheckPixel(art, 4));
  // With tolerance 0 even black passes, since 0 is not below 0.
  art.tolerance = 0;
  EXPECT_TRUE(ScanlineFill::CheckPixel(art, 0));
}

// Each case pins the spans found and the lines drawn separately, because the two differ where a
// span starts on a pixel outside the lock.
TEST(ScanlineFill, SpanTable) {
  // The two rooms touch only at a corner: columns 1 and 2 on row 2, columns 3 and 4 on row 1. A
  // fill that stepped diagonally would leak from one to the other.
  const Picture corner({
      "######",
      "#..###",
      "###..#",
      "######",
  });
  // Row 0 has its one paper pixel in column 0, so it can be reached only if the scan of row 1 runs
  // all the way to the left edge.
  const Picture column0({
      "#####",
      "....#",
      ".####",
  });
  const Picture darkOutline({
      "ddddd",
      "d...d",
      "ddddd",
  });
  const Picture redOutline({
      "#####",
      "#.r.#",
      "#####",
  });
  // from and to are the ends of the painted segment, while press is where the lock is taken.
  // Keeping them apart lets a case paint outside the locked region, or begin on an outline that
  // would itself lock nothing.
  struct Case {
    const char* name;
    const Picture* picture;
    float tolerance;
    engine::Vec2 from, to;
    float rad;  // 0 means a bucket fill: radius W * H
    engine::Vec2 press;
    std::vector<Span> spans;
    std::vector<Line> lines;
  };
  // Expected spans follow the walk: the seed's row first, then the row below before the row above.
  // In the box a tap on row 2 gives rows 2, 1, 3. For the brush from (2,2) to (4,2) with radius 1,
  // the bounds are 1 to 5 across and 1 to 3 up with the far ends excluded, which leaves columns 1
  // to 4 on rows 2 and 1.
  const std::vector<Case> cases = {
      {"bucket inside a box fills its interior",
       &kBox,
       200,
       {3, 2},
       {3, 2},
       0,
       {3, 2},
       {{1, 5, 2}, {1, 5, 1}, {1, 5, 3}},
       {{6, 0, 2, 2}, {6, 0, 1, 1}, {6, 0, 3, 3}}},
      {"diagonal contact does not connect",
       &corner,
       200,
       {1, 2},
       {1, 2},
       0,
       {1, 2},
       {{1, 2, 2}},
       {{3, 0, 2, 2}}},
      {"the scans enter column 0 and what joins the region through it",
       &column0,
       200,
       {2, 1},
       {2, 1},
       0,
       {2, 1},
       {{0, 3, 1}, {0, 0, 0}},
       {{4, -1, 1, 1}, {1, -1, 0, 0}}},
      {"a dark coloured outline stops the fill",
       &darkOutline,
       200,
       {2, 1},
       {2, 1},
       0,
       {2, 1},
       {{1, 3, 1}},
       {{4, 0, 1, 1}}},
      {"a bright red pixel is paintable",
       &redOutline,
       200,
       {1, 1},
       {1, 1},
       0,
       {1, 1},
       {{1, 3, 1}},
       {{4, 0, 1, 1}}},
      {"tolerance 0 makes every pixel paintable",
       &redOutline,
       0,
       {2, 1},
       {2, 1},
       0,
       {2, 1},
       {{0, 4, 1}, {0, 4, 0}, {0, 4, 2}},
       {{5, -1, 1, 1}, {5, -1, 0, 0}, {5, -1, 2, 2}}},
      {"a brush segment stays inside its box",
       &kBox,
       200,
       {2, 2},
       {4, 2},
       1,
       {3, 2},
       {{1, 4, 2}, {1, 4, 1}},
       {{5, 0, 2, 2}, {5, 0, 1, 1}}},
      {"a first point on an outline draws only the locked spans grown from it",
       &kBox,
       200,
       {0, 2},
       {2, 2},
       1.5f,
       {3, 2},
       {{0, 3, 2}, {1, 3, 1}, {1, 3, 3}},
       {{4, 0, 1, 1}, {4, 0, 3, 3}}},
      {"a segment outside the locked region draws nothing",
       &corner,
       200,
       {3, 1},
       {4, 1},
       1,
       {1, 2},
       {{3, 4, 1}},
       {}},
      {"a seed on the right edge of the canvas does nothing",
       &kBox,
       200,
       {7, 2},
       {7, 2},
       0,
       {3, 2},
       {},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Picture& p = *c.picture;
    std::unique_ptr<bool[]> lock(new bool[p.W * p.H]());
    // The lock must exist before the fill, which only reads it to decide which spans to draw.
    AreaLock().ClearArea(p.Art(c.tolerance), lock.get(), static_cast<int>(c.press.x),
                         static_cast<int>(c.press.y));
    std::unique_ptr<bool[]> marks(new bool[p.W * p.H]());
    PaintData d;
    // A radius of W * H is larger than either side, so the box clamps to the whole canvas; for the
    // 7 by 5 box it is 35.
    const float rad = c.rad > 0 ? c.rad : static_cast<float>(p.W * p.H);
    d.SetData(c.from, c.to, rad, {static_cast<float>(p.W), static_cast<float>(p.H)});
    ScanlineFill fill;
    Recorder rec;
    fill.Fill(p.Art(c.tolerance), d, marks.get(), lock.get(), &rec);
    EXPECT_EQ(Spans(fill), c.spans);
    EXPECT_EQ(rec.lines, c.lines);
  }
}

// What a fill paints, as a picture (top row first): 'S' under a span's line, 'R' on the rim,
// '2' where both or two rims meet (never wanted: a pixel painted twice).
TEST(ScanlineFill, RimTable) {
  // The soft edge has an uneven top: the darker g pixels lie directly above the paper, with p
  // pixels at both ends. The expected picture paints the g row, but goes on to the row above only
  // in columns 1 and 7.
  const Picture softEdge({
      "#########",
      "#ppppppp#",
      "#pgggggp#",
      "#p.....p#",
      "#ppppppp#",
      "#########",
  });
  // The line between the rooms is one p row. It is painted as rim, and row 3 above it must stay
  // bare although it is paper.
  const Picture paleLine({
      "#####",
      "#...#",
      "#ppp#",
      "#...#",
      "#####",
  });
  struct Case {
    const char* name;
    const Picture* picture;
    engine::Vec2 from, to;
    float rad;  // 0: a bucket fill
    std::vector<std::string> painted;
  };
  // Corners show how rims end: in the crisp box the top and bottom rims cover columns 1 to 5 only,
  // because columns 0 and 6 are reached by the lines of the rows between.
  const std::vector<Case> cases = {
      {"a crisp black outline: one pixel all round",
       &kBox,
       {3, 2},
       {3, 2},
       0,
       {"-RRRRR-", "SSSSSSS", "SSSSSSS", "SSSSSSS", "-RRRRR-"}},
      {"a soft edge: on through its pale pixels, stopping at the dark core and the depth",
       &softEdge,
       {3, 2},
       {3, 2},
       0,
       {"---------", "-R-----R-", "RRRRRRRRR", "RSSSSSSSR", "RRRRRRRRR", "-RRRRRRR-"}},
      {"a pale line between two regions is painted, the region beyond it is not",
       &paleLine,
       {2, 1},
       {2, 1},
       0,
       {"-----", "-----", "RRRRR", "SSSSS", "-RRR-"}},
      {"a brush segment's rim stays inside its box",
       &kBox,
       {2, 2},
       {3, 2},
       1,
       {"-------", "-------", "SSSSS--", "SSSSS--", "-------"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Picture& p = *c.picture;
    std::unique_ptr<bool[]> lock(new bool[p.W * p.H]());
    // The lock is taken at the segment's own start, so here the seed must be on paper for anything
    // to be drawn.
    AreaLock().ClearArea(p.Art(), lock.get(), static_cast<int>(c.from.x),
                         static_cast<int>(c.from.y));
    std::unique_ptr<bool[]> marks(new bool[p.W * p.H]());
    PaintData d;
    d.SetData(c.from, c.to, c.rad > 0 ? c.rad : float(p.W * p.H), {float(p.W), float(p.H)});
    ScanlineFill fill;
    Recorder rec;
    fill.Fill(p.Art(), d, marks.get(), lock.get(), &rec);
    std::vector<std::string> shown(p.H, std::string(p.W, '-'));
    // Lines may end a pixel off the canvas at either side, so those columns are dropped. The row
    // is not checked and has to lie on the canvas.
    auto put = [&](int x, int y, char ch) {
      if (x < 0 || x >= p.W) return;
      char& at = shown[p.H - 1 - y][x];
      at = at == '-' ? ch : '2';
    };
    // Both line ends are included, since the stroke covers them: the box's line from 6 to 0 paints
    // seven pixels, outline columns included.
    for (const Line& l : rec.lines)
      for (int x = static_cast<int>(l.x2); x <= static_cast<int>(l.x); ++x)
        put(x, static_cast<int>(l.y), 'S');
    for (const auto& r : rec.rims)
      for (int x = r[0]; x <= r[1]; ++x) put(x, r[2], 'R');
    EXPECT_EQ(shown, c.painted);
  }
}

// A null lock stops the drawing, not the search: the three interior rows are still recorded as
// ranges while no line reaches the sink.
TEST(ScanlineFill, WithoutALockNothingIsDrawn) {
  std::unique_ptr<bool[]> marks(new bool[kBox.W * kBox.H]());
  PaintData d;
  d.SetData({3, 2}, {3, 2}, 35, {7, 5});
  ScanlineFill fill;
  Recorder rec;
  fill.Fill(kBox.Art(), d, marks.get(), nullptr, &rec);
  EXPECT_EQ(fill.ranges().size(), 3u);
  EXPECT_TRUE(rec.lines.empty());
}

// The box is the segment grown by the radius on all sides and cut to the canvas. From (10,10) to
// (30,10) with radius 15 the low corner would be -5 and becomes 0, and the far ends are 30 + 15 =
// 45 and 10 + 15 = 25.
TEST(PaintData, BoxIsClampedToTheCanvas) {
  PaintData d;
  d.SetData({10, 10}, {30, 10}, 15, {600, 800});
  EXPECT_EQ(d.stX, 0);
  EXPECT_EQ(d.stY, 0);
  EXPECT_EQ(d.endX, 45);
  EXPECT_EQ(d.endY, 25);
  // The same object is set again, so nothing of the first box may linger. Now the far ends are
  // cut, 610 to 600 and 814 to 800, while stX is 590 - 15 = 575.
  d.SetData({590, 790}, {595, 799}, 15, {600, 800});
  EXPECT_EQ(d.endX, 600);
  EXPECT_EQ(d.endY, 800);
  EXPECT_EQ(d.stX, 575);
}

// Right and top edges are treated differently: a column equal to the width is moved to the last
// column, but a row equal to the height locks nothing.
TEST(AreaLock, RegionTable) {
  const Picture twoRooms({
      "#######",
      "#..#..#",
      "#..#..#",
      "#######",
  });
  const Picture corner({
      "######",
      "#..###",
      "###..#",
      "######",
  });
  const Picture edges({
      "...#",
      "...#",
  });
  struct Case {
    const char* name;
    const Picture* picture;
    int x, y;
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      {"a room and nothing beyond its walls",
       &twoRooms,
       1,
       1,
       {"-------", "-LL----", "-LL----", "-------"}},
      {"a press on an outline locks nothing",
       &twoRooms,
       3,
       1,
       {"-------", "-------", "-------", "-------"}},
      {"corner contact keeps regions apart",
       &corner,
       4,
       1,
       {"------", "------", "---LL-", "------"}},
      {"a press on the right edge starts at the last column", &edges, 4, 0, {"----", "----"}},
      {"the region reaches column 0", &edges, 1, 0, {"LLL-", "LLL-"}},
      {"a row outside the canvas locks nothing", &edges, 1, 2, {"----", "----"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Show(*c.picture, Lock(*c.picture, c.x, c.y)), c.expected);
  }
  const Picture edge2({
      "..#.",
      "..#.",
  });
  // Here the last column is paper, so a press at x = 4 on a picture four wide does lock it. The
  // matching case in the table lands on an outline and cannot show the shift by itself.
  EXPECT_EQ(Show(edge2, Lock(edge2, 4, 1)), (std::vector<std::string>{"---L", "---L"}));
}

// On a larger picture of rings, the bucket fill's spans cover exactly the locked region.
TEST(ScanlineFill, BucketCoversTheLockedRegionExactly) {
  const int W = 157, H = 131;
  std::vector<Color8> px(W * H, Color8{255, 255, 255});
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      // Rings about 2.5 pixels thick repeat every 17 pixels of radius around (70, 60), a slanted
      // spoke cuts through their upper half and a border closes the picture. This gives curved
      // regions with many short spans.
      const float dx = x - 70.f, dy = y - 60.f;
      const float r = std::sqrt(dx * dx + dy * dy);
      const bool ring = std::fmod(r, 17.f) < 2.5f;
      const bool spoke = std::abs(dx - dy * 0.4f) < 1.2f && dy > 0;
      const bool border = x == 0 || y == 0 || x == W - 1 || y == H - 1;
      if (ring || spoke || border) px[y * W + x] = {20, 20, 30};
    }
  const LineArt art{px.data(), W, H, 200};
  // All three presses land on paper between rings: their distances from the centre are 8, about 25
  // and about 97, which leave 8, 8 and 12 after removing multiples of 17.
  for (engine::Vec2 press : {engine::Vec2{78, 60}, engine::Vec2{95, 61}, engine::Vec2{150, 5}}) {
    std::unique_ptr<bool[]> lock(new bool[W * H]());
    AreaLock().ClearArea(art, lock.get(), static_cast<int>(press.x), static_cast<int>(press.y));
    std::unique_ptr<bool[]> marks(new bool[W * H]());
    PaintData d;
    d.SetData(press, press, static_cast<float>(W * H), {float(W), float(H)});
    ScanlineFill fill;
    Recorder rec;
    fill.Fill(art, d, marks.get(), lock.get(), &rec);
    std::vector<bool> covered(W * H);
    // The extra pixel at each end of a line is taken off again, leaving the span itself; otherwise
    // outline pixels would count as covered.
    for (const Line& l : rec.lines)
      for (int x = static_cast<int>(l.x2) + 1; x <= static_cast<int>(l.x) - 1; ++x)
        covered[static_cast<int>(l.y) * W + x] = true;
    int locked = 0;
    for (int i = 0; i < W * H; ++i) {
      locked += lock[i];
      ASSERT_EQ(covered[i], lock[i]) << "pixel " << i % W << "," << i / W;
    }
    // Two empty regions would also match, so the lock must be shown to hold a real area.
    EXPECT_GT(locked, 50);
  }
}

namespace {
// The fill and the lock pixel by pixel, the way their rules read: the vectorised versions must
// find the same spans in the same order, the same lines, marks and regions.
struct PlainFill {
  LineArt art;
  PaintData d;
  // Belongs to the caller, holds one flag per canvas pixel and outlives a run, so flags outside
  // the current box keep their earlier values.
  bool* mk = nullptr;
  const bool* lock = nullptr;
  // Serves as both result and work queue: Run reads it from the front while Linear appends to it.
  std::vector<Span> spans;
  std::vector<Line> lines;

  // A marked pixel already belongs to a span of this run, or was left marked outside the box, and
  // must not start or extend another.
  bool Free(int x, int y) const {
    return !mk[y * art.texWidth + x] && ScanlineFill::CheckPixel(art, y * art.texWidth + x);
  }
  // Marks the seed without testing it, then grows both ways. The first seed may thus be an outline
  // pixel, as when a stroke begins on the box's wall; later seeds have passed Free.
  void Linear(int x0, int y) {
    const int W = art.texWidth;
    mk[y * W + x0] = true;
    // The left bound is rounded down and included, the right one is excluded. With stX 1.5 and
    // endX 3.5 the span may take columns 1 to 3.
    int L = x0, R = x0;
    while (L - 1 >= std::floor(d.stX) && Free(L - 1, y)) mk[y * W + --L] = true;
    while (R + 1 < d.endX && R + 1 < W && Free(R + 1, y)) mk[y * W + ++R] = true;
    // Only the pixel where the span was entered is looked up in the lock. A span seeded on an
    // outline is recorded but not drawn, even if the rest of it is locked.
    if (lock && lock[y * W + x0]) lines.push_back({R + 1.f, L - 1.f, float(y), float(y)});
    spans.push_back({L, R, y});
  }
  void Run() {
    const int W = art.texWidth, H = art.texHeight;
    // Clears the marks inside the box only, so overlapping segments can repaint the shared part.
    for (int y = static_cast<int>(d.stY); y < d.endY && y < H; ++y)
      for (int x = static_cast<int>(d.stX); x < d.endX && x < W; ++x) mk[y * W + x] = false;
    const float fx = d.from.x, fy = d.from.y;
    // The bounds are tested before truncation: -0.5 is accepted and becomes column 0, while a
    // coordinate equal to W or H ends the run with no spans.
    if (!(fx > -1 && fx < W && fy > -1 && fy < H)) return;
    const int sx = static_cast<int>(fx), sy = static_cast<int>(fy);
    if (sx < 0 || sy < 0) return;
    Linear(sx, sy);
    // Indexed because Linear grows the vector during the loop, which would invalidate iterators;
    // the span is copied out for the same reason.
    for (size_t i = 0; i < spans.size(); ++i) {
      const Span r = spans[i];
      for (int x = r.StartX; x <= r.EndX; ++x) {
        // Below is tried before above at each column, and this fixes the order of the spans. The
        // row limits mirror the box: with stY 0.5, row 1 may still step down to row 0.
        if (r.Y > d.stY && Free(x, r.Y - 1)) Linear(x, r.Y - 1);
        if (r.Y < d.endY - 1 && Free(x, r.Y + 1)) Linear(x, r.Y + 1);
      }
    }
  }
};

// Returns an all-false lock for an outline or a point off the canvas, after moving a column of W
// to the last one.
std::vector<bool> PlainLock(const LineArt& art, int x, int y) {
  const int W = art.texWidth, H = art.texHeight;
  std::vector<bool> lock(W * H);
  if (x == W) x = W - 1;
  if (x < 0 || x >= W || y < 0 || y >= H || !ScanlineFill::CheckPixel(art, y * W + x)) return lock;
  std::vector<int> todo = {y * W + x};
  // Pixels are locked when pushed, not when popped, so none enters the list twice. The visiting
  // order is free, as only the resulting set is compared.
  lock[y * W + x] = true;
  while (!todo.empty()) {
    const int i = todo.back();
    todo.pop_back();
    const int px = i % W, py = i / W;
    // The column tests keep a step left from column 0 from wrapping to the end of the row below;
    // -1 stands for no neighbour.
    for (int n : {px > 0 ? i - 1 : -1, px < W - 1 ? i + 1 : -1, py > 0 ? i - W : -1,
                  py < H - 1 ? i + W : -1})
      if (n >= 0 && !lock[n] && ScanlineFill::CheckPixel(art, n)) {
        lock[n] = true;
        todo.push_back(n);
      }
  }
  return lock;
}

// Outlined boxes, strokes and specks on paper, with colours either side of the threshold and
// random alpha (which never counts).
std::vector<Color8> RandomArt(int W, int H, uint32_t seed) {
  // A linear congruential generator, repeatable for a given seed. The shift drops the low bits,
  // which repeat with short periods and would show as patterns under a small modulus.
  auto next = [&] { return (seed = seed * 1664525u + 1013904223u) >> 8; };
  std::vector<Color8> px(W * H);
  for (Color8& p : px) p = {255, 255, 255, static_cast<uint8_t>(next())};
  const Color8 inks[] = {{0, 0, 0}, {199, 199, 199}, {199, 120, 0}, {10, 10, 10, 0}};
  for (int k = 0; k < 25; ++k) {
    // Sizes start at 1 and shapes may run past the canvas; the loops below clip them. W must be at
    // least 2, or the modulus would be zero.
    const int x0 = next() % W, y0 = next() % H, w = 1 + next() % (W / 2), h = 1 + next() % H;
    const Color8 ink = inks[next() % 4];
    // Kind 0 draws a box outline, kind 1 a single horizontal stroke along y0, kind 2 scattered
    // specks on about one pixel in nine.
    const int kind = next() % 3;
    for (int y = y0; y < std::min(H, y0 + h); ++y)
      for (int x = x0; x < std::min(W, x0 + w); ++x) {
        const bool edge = x == x0 || y == y0 || x == x0 + w - 1 || y == y0 + h - 1;
        if (kind == 0 ? edge : kind == 1 ? y == y0 : next() % 9 == 0) px[y * W + x] = ink;
      }
  }
  for (int k = 0; k < 30; ++k) px[next() % (W * H)] = {200, 0, 0, 0};  // paintable red
  return px;
}
}  // namespace

// Wide random pictures, several tolerances, presses and segments (bucket taps and brush boxes
// with fractional ends) on shared marks that carry over from segment to segment.
TEST(ScanlineFill, MatchesThePixelByPixelRules) {
  const int W = 203, H = 67;
  uint32_t seed = 7;
  auto next = [&] { return (seed = seed * 1664525u + 1013904223u) >> 8; };
  // 0 makes all pixels paintable and 256 none, as no channel can reach it; 199.5 checks a
  // tolerance that is not a whole number.
  for (float tolerance : {200.f, 199.5f, 1.f, 0.f, 255.f, 256.f}) {
    const std::vector<Color8> px = RandomArt(W, H, next());
    const LineArt art{px.data(), W, H, tolerance};
    // Each implementation writes its own marks from the same blank start. The whole arrays are
    // compared after each segment, so a stray write outside the box is caught too.
    std::unique_ptr<bool[]> marks(new bool[W * H]()), plainMarks(new bool[W * H]());
    ScanlineFill fill;  // reused, as the painter does
    for (int press = 0; press < 6; ++press) {
      // The first presses sit on the left edge and the right edge (a column of W).
      const int ax = press == 0 ? 0 : press == 1 ? W : next() % (W + 1), ay = next() % H;
      SCOPED_TRACE(testing::Message() << "tolerance " << tolerance << " press " << ax << "," << ay);
      std::unique_ptr<bool[]> lock(new bool[W * H]());
      AreaLock().ClearArea(art, lock.get(), ax, ay);
      // The lock is verified first because both fills then read the same one; a wrong region would
      // otherwise blur which part failed.
      const std::vector<bool> plainLock = PlainLock(art, ax, ay);
      ASSERT_TRUE(std::equal(plainLock.begin(), plainLock.end(), lock.get()));
      // A bucket tap at the press, then a stroke from it whose segments may leave the region.
      engine::Vec2 from{ax + (next() % 8) / 8.f, ay + (next() % 8) / 8.f};
      for (int segment = 0; segment < 8; ++segment) {
        const engine::Vec2 to = segment == 0 ? from
                                             : engine::Vec2{from.x + (next() % 81) / 4.f - 10,
                                                            from.y + (next() % 41) / 4.f - 5};
        // Brush radii run from 0.5 to 30 in half steps, so box edges often fall between pixels.
        const float rad = segment == 0 ? float(W * H) : 0.5f + (next() % 60) / 2.f;
        PaintData d;
        d.SetData(from, to, rad, {float(W), float(H)});
        Recorder rec;
        fill.Fill(art, d, marks.get(), lock.get(), &rec);
        PlainFill plain{art, d, plainMarks.get(), lock.get(), {}, {}};
        plain.Run();
        ASSERT_EQ(Spans(fill), plain.spans) << "segment " << segment;
        ASSERT_EQ(rec.lines, plain.lines) << "segment " << segment;
        ASSERT_TRUE(std::equal(marks.get(), marks.get() + W * H, plainMarks.get()));
        // Segments are chained like a real stroke, so later ones may start on an outline, outside
        // the lock or off the canvas.
        from = to;
      }
    }
  }
}

// The block scans against one pixel at a time, from every start to every end of rows long
// enough for several blocks and their tails, with marks scattered in.
TEST(OutlineScan, MatchesOnePixelAtATime) {
  const int W = 75;
  uint32_t seed = 3;
  auto next = [&] { return (seed = seed * 1664525u + 1013904223u) >> 8; };
  for (int threshold : {0, 1, 200, 255, 256}) {
    for (int rowKind = 0; rowKind < 3; ++rowKind) {
      // Mostly paintable, mostly outline, or mixed; channels near the threshold.
      std::vector<Color8> row(W);
      bool marks[W];
      for (int x = 0; x < W; ++x) {
        const bool dark = next() % 8 < (rowKind == 0 ? 1u : rowKind == 1 ? 7u : 4u);
        // Puts the pixel exactly at the threshold or one below it. At the extremes clamping
        // overrides the choice: with 0 all pixels are paintable, with 256 all are outline.
        const int v = std::clamp(threshold + (dark ? -1 : 0), 0, 255);
        // Only one channel carries the value and the others stay 0, so a scan that ignored a
        // channel would fail. Alpha is random and must not matter.
        const int channel = next() % 3;
        row[x] = {0, 0, 0, static_cast<uint8_t>(next())};
        (channel == 0 ? row[x].r : channel == 1 ? row[x].g : row[x].b) = static_cast<uint8_t>(v);
        // The new red stays below the threshold, so a dark pixel remains outline; the guard avoids
        // a modulus of zero.
        if (dark && threshold > 0) row[x].r = static_cast<uint8_t>(next() % threshold);
        marks[x] = next() % 16 == 0;
      }
      auto outline = [&](int x) { return !paint::IsPaintable(row[x], threshold); };
      for (int a = 0; a <= W; ++a)
        for (int b = a; b <= W; ++b) {
          // Rightwards over [a, b), leftwards from b - 1 down to a.
          int o = a, p = a, m = a, ol = b - 1, ml = b - 1;
          while (o < b && !outline(o)) ++o;
          while (p < b && outline(p)) ++p;
          while (m < b && !outline(m) && !marks[m]) ++m;
          while (ol >= a && !outline(ol)) --ol;
          while (ml >= a && !outline(ml) && !marks[ml]) --ml;
          // A scan that finds nothing returns the position just past its range: b going right, a -
          // 1 going left. For a = 3 and b = 7 that is 7 or 2, and an empty range gives the same
          // ends without reading a pixel. The leftward calls take an inclusive start, hence b - 1.
          const std::array<int, 5> got = {
              paint::FindOutline(row.data(), a, b, threshold),
              paint::FindPaintable(row.data(), a, b, threshold),
              paint::FindOutlineOrMark(row.data(), marks, a, b, threshold),
              paint::FindOutlineLeft(row.data(), b - 1, a, threshold),
              paint::FindOutlineOrMarkLeft(row.data(), marks, b - 1, a, threshold)};
          ASSERT_EQ(got, (std::array<int, 5>{o, p, m, ol, ml}))
              << "threshold " << threshold << " row " << rowKind << " from " << a << " to " << b;
        }
    }
  }
}
