// The outline rim against its rules worked out pixel by pixel from a finished fill, on random
// soft-edged art, at the crisp reach and wider ones, with and without the art's outline planes;
// and the reach measured on line art enlarged from a small picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "painter/outline_rim.h"
#include "painter/outline_scan.h"
#include "painter/scanline_fill.h"
#include "platform/core/pixel_texture.h"
#include "platform/imaging/resample.h"

using engine::Color8;

namespace {
struct Recorder : SpanSink {
  std::vector<std::array<int, 3>> lines;  // first, last, row of each drawn span
  std::vector<std::array<int, 3>> rims;   // first, last, row
  void DrawLine(float x, float x2, float y, float) override {
    lines.push_back({static_cast<int>(x2), static_cast<int>(x), static_cast<int>(y)});
  }
  void DrawRim(int first, int last, int y) override { rims.push_back({first, last, y}); }
};

// The rim by its rules: the outline pixels of the box (the seed is none) straight above or
// below a drawn pixel, and the pale ones beside one, are one step from the paint; from a pale
// rim pixel the rim goes on to outline neighbours in the box, up to `reach` steps. What a drawn
// span's line covers (an outline pixel beside a drawn pixel in its row) is not sent.
std::vector<int> RimByRules(const LineArt& art, const PaintData& d, const Recorder& rec, int seed,
                            int reach) {
  const int W = art.texWidth, H = art.texHeight;
  const int lo = static_cast<int>(std::floor(d.stX));
  const int hi = std::min(static_cast<int>(std::ceil(d.endX)) - 1, W - 1);
  const int rowLo = static_cast<int>(d.stY);
  const int rowHi = std::min(static_cast<int>(std::ceil(d.endY)) - 1, H - 1);
  std::vector<bool> painted(W * H);
  for (const auto& l : rec.lines)
    for (int x = l[0] + 1; x <= l[1] - 1; ++x) painted[l[2] * W + x] = true;
  auto inBox = [&](int x, int y) { return x >= lo && x <= hi && y >= rowLo && y <= rowHi; };
  auto drawn = [&](int x, int y) { return inBox(x, y) && painted[y * W + x]; };
  auto outline = [&](int x, int y) {
    return inBox(x, y) && y * W + x != seed && !ScanlineFill::CheckPixel(art, y * W + x);
  };
  // Past the crisp reach the rim passes through an enlarged edge's mid greys too.
  const int passable = reach > paint::kCrispRimReach ? paint::kSoftEdgeValue : paint::kPaleValue;
  auto pale = [&](int x, int y) { return paint::IsPaintable(art.Pixels[y * W + x], passable); };
  std::vector<int> depth(W * H, 0);
  std::vector<int> todo;
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x)
      if (outline(x, y) && (drawn(x, y - 1) || drawn(x, y + 1) ||
                            (pale(x, y) && (drawn(x - 1, y) || drawn(x + 1, y))))) {
        depth[y * W + x] = 1;
        todo.push_back(y * W + x);
      }
  for (size_t k = 0; k < todo.size(); ++k) {
    const int x = todo[k] % W, y = todo[k] / W;
    if (depth[todo[k]] >= reach || !pale(x, y)) continue;
    const int next[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
    for (auto [nx, ny] : next)
      if (outline(nx, ny) && depth[ny * W + nx] == 0) {
        depth[ny * W + nx] = depth[todo[k]] + 1;
        todo.push_back(ny * W + nx);
      }
  }
  std::vector<int> rim;
  for (int i = 0; i < W * H; ++i)
    if (depth[i] > 0 && !drawn(i % W - 1, i / W) && !drawn(i % W + 1, i / W)) rim.push_back(i);
  return rim;
}
}  // namespace

// Random soft-edged art (inks dark, pale and in between, paper and pale paintable greys):
// bucket taps and brush segments send each pixel of the rim by its rules once, and no other.
TEST(OutlineRim, MatchesItsRules) {
  const int W = 97, H = 61;
  uint32_t seed = 11;
  auto next = [&] { return (seed = seed * 1664525u + 1013904223u) >> 8; };
  const uint8_t shades[] = {20, 120, 165, 180, 199, 200, 230, 255};
  for (int picture = 0; picture < 8; ++picture) {
    std::vector<Color8> px(W * H, Color8{255, 255, 255});
    for (int k = 0; k < 40; ++k) {
      const int x0 = next() % W, y0 = next() % H, w = 2 + next() % (W / 3), h = 2 + next() % H;
      for (int y = y0; y < std::min(H, y0 + h); ++y)
        for (int x = x0; x < std::min(W, x0 + w); ++x)
          if (x == x0 || y == y0 || x == x0 + w - 1 || y == y0 + h - 1 || next() % 13 == 0) {
            const uint8_t v = shades[next() % 8];
            px[y * W + x] = {v, v, static_cast<uint8_t>(next() % 2 ? v : 0)};
          }
    }
    // Half the pictures bring their planes, as the painter's do; a wider reach on some.
    const int reach = picture % 4 < 2 ? paint::kCrispRimReach : 2 + 3 * (picture % 4);
    LineArt art{px.data(), W, H, 200, reach};
    OutlinePlanes planes;
    if (picture % 2) {
      planes.Build(art);
      art.planes = &planes;
    }
    std::unique_ptr<bool[]> marks(new bool[W * H]());
    ScanlineFill fill;
    for (int press = 0; press < 5; ++press) {
      const int ax = next() % W, ay = next() % H;
      SCOPED_TRACE(testing::Message()
                   << "picture " << picture << " reach " << reach << " press " << ax << "," << ay);
      std::unique_ptr<bool[]> lock(new bool[W * H]());
      AreaLock().ClearArea(art, lock.get(), ax, ay);
      engine::Vec2 from{ax + 0.5f, ay + 0.5f};
      for (int segment = 0; segment < 6; ++segment) {
        const engine::Vec2 to = segment == 0 ? from
                                             : engine::Vec2{from.x + (next() % 41) / 4.f - 5,
                                                            from.y + (next() % 41) / 4.f - 5};
        PaintData d;
        d.SetData(from, to, segment == 0 ? float(W * H) : 1.5f + (next() % 20) / 2.f,
                  {float(W), float(H)});
        Recorder rec;
        fill.Fill(art, d, marks.get(), lock.get(), &rec);
        std::vector<int> sent;
        for (const auto& r : rec.rims)
          for (int x = r[0]; x <= r[1]; ++x) sent.push_back(r[2] * W + x);
        std::sort(sent.begin(), sent.end());
        // A segment starting off the canvas fills nothing.
        const bool onCanvas = from.x > -1 && from.x < W && from.y > -1 && from.y < H;
        const int fillSeed = static_cast<int>(from.y) * W + static_cast<int>(from.x);
        ASSERT_EQ(sent, onCanvas ? RimByRules(art, d, rec, fillSeed, reach) : std::vector<int>{})
            << "segment " << segment;
        from = to;
      }
    }
  }
}

namespace {
// An anti-aliased ring (line 2 px wide, 4 x 4 samples a pixel) in a picture `small` pixels
// square, enlarged `scale` times onto its canvas as an edition's PNG is.
engine::PixelTexture EnlargedRing(int small, float scale, float& radius) {
  engine::PixelTexture picture(small, small);
  const float c = small / 2.f, r = small * 0.35f;
  for (int y = 0; y < small; ++y)
    for (int x = 0; x < small; ++x) {
      int ink = 0;
      for (int s = 0; s < 16; ++s) {
        const float d = std::hypot(x + (s % 4 + 0.5f) / 4 - c, y + (s / 4 + 0.5f) / 4 - c);
        ink += std::abs(d - r) <= 1;
      }
      const auto v = static_cast<uint8_t>(255 - ink * 255 / 16);
      picture.SetPixel(x, y, Color8{v, v, v, 255});
    }
  const int side = static_cast<int>(std::lround(small * scale));
  radius = r * side / small;
  return scale == 1 ? picture : engine::Resample(picture, side, side);
}
}  // namespace

// A ring drawn small and enlarged: from 5x the measured reach takes the rim through the whole
// light part of the spread edge to the dark core, where the crisp reach leaves a light band (a
// fifth of it or more unpainted), and never past the core to the far side of the line. Crisp
// art and a 2.5x edge keep the crisp reach, which leaves no band there.
TEST(OutlineRim, ReachesAcrossAnEnlargedSoftEdge) {
  struct Case {
    int small;
    float scale;
    bool wide;  // whether the reach goes past the crisp one
  };
  for (const Case& c :
       {Case{360, 1, false}, Case{128, 2.5f, false}, Case{128, 5, true}, Case{128, 8, true}}) {
    SCOPED_TRACE(testing::Message() << c.scale << "x");
    float radius = 0;
    const engine::PixelTexture ring = EnlargedRing(c.small, c.scale, radius);
    const int W = ring.width(), H = ring.height();
    const std::vector<Color8> px(ring.pixels().begin(), ring.pixels().end());
    LineArt art{px.data(), W, H, 200};
    OutlinePlanes planes;
    planes.Build(art);
    art.planes = &planes;
    const int reach = MeasureRimReach(planes);
    EXPECT_EQ(reach > paint::kCrispRimReach, c.wide) << reach;
    // The light part of the edge inside the ring: soft-edge pixels joined to the inside
    // through such pixels.
    std::unique_ptr<bool[]> lock(new bool[W * H]());
    AreaLock().ClearArea(art, lock.get(), W / 2, H / 2);
    std::vector<bool> light(W * H);
    std::vector<int> todo;
    for (int i = 0; i < W * H; ++i)
      if (lock[i]) todo.push_back(i);
    for (size_t k = 0; k < todo.size(); ++k) {
      const int x = todo[k] % W, y = todo[k] / W;
      const int next[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
      for (auto [nx, ny] : next) {
        const int n = ny * W + nx;
        if (nx < 0 || ny < 0 || nx >= W || ny >= H || light[n] || lock[n]) continue;
        if (ScanlineFill::CheckPixel(art, n) || !paint::IsPaintable(px[n], paint::kSoftEdgeValue))
          continue;
        light[n] = true;
        todo.push_back(n);
      }
    }
    auto unpaintedLight = [&](int rimReach, int& beyondTheCore) {
      art.rimReach = rimReach;
      std::unique_ptr<bool[]> marks(new bool[W * H]());
      PaintData d;
      d.SetData({W / 2.f, H / 2.f}, {W / 2.f, H / 2.f}, float(W * H), {float(W), float(H)});
      Recorder rec;
      ScanlineFill().Fill(art, d, marks.get(), lock.get(), &rec);
      std::vector<bool> painted(W * H);
      for (const auto& l : rec.lines)
        for (int x = l[0]; x <= l[1]; ++x) painted[l[2] * W + std::clamp(x, 0, W - 1)] = true;
      beyondTheCore = 0;
      for (const auto& r : rec.rims)
        for (int x = r[0]; x <= r[1]; ++x) {
          painted[r[2] * W + x] = true;
          beyondTheCore += std::hypot(x + 0.5f - W / 2.f, r[2] + 0.5f - H / 2.f) > radius;
        }
      int left = 0;
      for (int i = 0; i < W * H; ++i) left += light[i] && !painted[i];
      return left;
    };
    const int lightPixels = static_cast<int>(std::count(light.begin(), light.end(), true));
    int beyond = 0;
    // At most a stray corner pixel in fifty stays light.
    EXPECT_LT(unpaintedLight(reach, beyond) * 50, lightPixels);
    EXPECT_EQ(beyond, 0);
    if (c.wide) {
      EXPECT_GT(unpaintedLight(paint::kCrispRimReach, beyond) * 5, lightPixels);
    }
  }
}
