// The photo page's steps on their own: exact distances, thinning that keeps every line piece
// and every region, and smoothing that flattens grain but keeps an edge.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "imaging/photo_bridges.h"
#include "imaging/photo_regions.h"
#include "imaging/photo_smoothing.h"
#include "imaging/photo_strokes.h"

using photo_page::Mask;
using photo_page::Plane;

namespace {
// A mask with about `density` of its pixels set, in blobs of a few pixels.
Mask Blobs(int w, int h, float density, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<float> unit(0, 1);
  Mask m(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (unit(random) < density / 6)
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx)
            if (x + dx >= 0 && y + dy >= 0 && x + dx < w && y + dy < h && unit(random) < 0.7f)
              m.at(x + dx, y + dy) = 1;
  return m;
}
}  // namespace

TEST(PhotoSteps, DistancesAreExactWhateverTheShape) {
  struct Case {
    int w, h;
    float density;
  };
  // Ordinary, a single row and column, nothing set, almost all set.
  const Case cases[] = {{37, 23, 0.1f}, {50, 1, 0.1f}, {1, 40, 0.1f}, {20, 20, 0}, {16, 9, 0.9f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    const Mask m = Blobs(c.w, c.h, c.density, c.w * 31 + c.h);
    const auto d = photo_page::SquaredDistanceTo(m, 1);
    for (int y = 0; y < c.h; ++y)
      for (int x = 0; x < c.w; ++x) {
        float best = -1;
        for (int qy = 0; qy < c.h; ++qy)
          for (int qx = 0; qx < c.w; ++qx)
            if (m.at(qx, qy)) {
              const float e = static_cast<float>((x - qx) * (x - qx) + (y - qy) * (y - qy));
              if (best < 0 || e < best) best = e;
            }
        if (best < 0)
          EXPECT_GT(d.at(x, y), 1e9f) << "no line at all reads as far away";
        else
          ASSERT_EQ(d.at(x, y), best) << "at " << x << ", " << y;
      }
  }
}

TEST(PhotoSteps, ThinningKeepsEveryPieceAndEveryRegion) {
  for (unsigned seed : {1u, 2u, 3u}) {
    SCOPED_TRACE(seed);
    Mask lines = Blobs(80, 60, 0.35f, seed);
    // Thick strokes too: thinning has real work to do.
    photo_page::CloseGaps(lines, 1.5f);
    const auto before = photo_page::FindParts(lines, 1),
               paperBefore = photo_page::FindParts(lines, 0);
    const Mask thin = photo_page::Skeleton(lines);
    const auto after = photo_page::FindParts(thin, 1);
    EXPECT_EQ(after.area.size(), before.area.size()) << "a piece broke or vanished";
    // Regions stay apart: two paper pixels in different regions before are so after.
    const auto paperAfter = photo_page::FindParts(thin, 0);
    std::vector<int> mapped(paperBefore.area.size(), -1);
    for (size_t i = 0; i < lines.size(); ++i) {
      const int b = paperBefore.label.v[i];
      if (b < 0) continue;
      const int a = paperAfter.label.v[i];
      if (mapped[b] < 0) mapped[b] = a;
      ASSERT_EQ(mapped[b], a);
    }
    std::sort(mapped.begin(), mapped.end());
    EXPECT_EQ(std::adjacent_find(mapped.begin(), mapped.end()), mapped.end())
        << "two regions joined";
    int width = 0;
    for (size_t i = 0; i < thin.size(); ++i) width += thin.v[i];
    EXPECT_LT(width, std::count(lines.v.begin(), lines.v.end(), 1) / 2) << "barely thinned";
  }
}

TEST(PhotoSteps, SmoothingFlattensGrainAndKeepsAnEdge) {
  // Dark left half, light right half, each with grain.
  std::mt19937 random(7);
  std::uniform_real_distribution<float> grain(-0.05f, 0.05f);
  Plane grey(120, 40);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 120; ++x) grey.at(x, y) = (x < 60 ? 0.2f : 0.8f) + grain(random);
  photo_page::SmoothKeepingEdges(grey, 10, 0.15f);
  float spread = 0;
  for (int y = 5; y < 35; ++y)
    for (int x = 5; x < 50; ++x) spread = std::max(spread, std::fabs(grey.at(x, y) - 0.2f));
  EXPECT_LT(spread, 0.03f) << "grain left";
  for (int y = 0; y < 40; ++y) {
    EXPECT_LT(grey.at(58, y), 0.3f) << "the edge was blurred";
    EXPECT_GT(grey.at(61, y), 0.7f) << "the edge was blurred";
  }
}
