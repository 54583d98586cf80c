// Closing small outline gaps: a square whose outline has a break of 1, 2 or 3 pixels locks and
// fills only its inside with the gaps closed up to 3 pixels, and leaks into the page without;
// a line across a page, at any angle and width, holds a break up to the size.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "painter/gap_closing.h"
#include "painter/outline_scan.h"
#include "painter/scanline_fill.h"
#include "tests/painter/painter_fixture.h"

using engine::Color8;
using engine::PixelTexture;

namespace {

constexpr int kSize = 60;
constexpr int kLo = 10, kHi = 49;  // the 2-pixel ring: columns and rows 10..11 and 48..49

// A white page of size x size with a square ring of black 2 pixels thick (kLo..kHi) and a
// break of `gap` pixels in its top side.
std::vector<Color8> RingWithBreak(int gap, int size = kSize) {
  std::vector<Color8> px(size * size, Color8{255, 255, 255});
  auto set = [&](int x, int y) { px[y * size + x] = Color8{0, 0, 0}; };
  for (int i = kLo; i <= kHi; ++i)
    for (int t = 0; t < 2; ++t) {
      set(i, kLo + t), set(i, kHi - t), set(kLo + t, i), set(kHi - t, i);
    }
  for (int x = 30; x < 30 + gap; ++x)
    for (int y = kHi - 1; y <= kHi; ++y) px[y * size + x] = Color8{255, 255, 255};
  return px;
}

int LockedCount(const std::vector<Color8>& px, int x, int y, std::vector<bool>* lockOut = nullptr) {
  const int size = static_cast<int>(std::lround(std::sqrt(double(px.size()))));
  std::unique_ptr<bool[]> lock = std::make_unique<bool[]>(px.size());
  AreaLock().ClearArea({px.data(), size, size, 200}, lock.get(), x, y);
  int n = 0;
  for (size_t i = 0; i < px.size(); ++i) n += lock[i];
  if (lockOut) lockOut->assign(lock.get(), lock.get() + px.size());
  return n;
}

constexpr int kInside = (kHi - kLo - 3) * (kHi - kLo - 3);  // 36 x 36

TEST(GapClosing, BreaksUpToTheSizeCloseAndWiderOnesLeak) {
  struct Case {
    int gap, closeGaps;
    bool staysInside;
  };
  const Case cases[] = {
      {1, 3, true},  {2, 3, true},  {3, 3, true},   // closed
      {1, 0, false}, {2, 0, false}, {3, 0, false},  // off: the fill leaks onto the page
      {3, 1, false}, {6, 3, false},                 // a break wider than the option leaks
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("break " + std::to_string(c.gap) + " px, CloseGaps " +
                 std::to_string(c.closeGaps));
    const std::vector<Color8> art = RingWithBreak(c.gap);
    std::vector<Color8> closed;
    paint::CloseOutlineGaps(art, kSize, kSize, 200, c.closeGaps, closed);
    std::vector<bool> lock;
    const int n = LockedCount(closed, 30, 30, &lock);
    EXPECT_EQ(lock[2 * kSize + 2], !c.staysInside) << "the page outside the square";
    if (c.staysInside) {
      EXPECT_EQ(n, kInside);  // the whole inside and nothing else
    } else {
      EXPECT_GT(n, kInside);
    }
  }
}

// A white page of kPage x kPage with a straight line through its centre at `degrees`, `width`
// pixels across, and a break `gap` pixels long (measured along the line) at the centre.
constexpr int kPage = 120;
std::vector<Color8> LineWithBreak(double degrees, double width, double gap) {
  const double a = degrees * std::numbers::pi / 180, ux = std::cos(a), uy = std::sin(a);
  std::vector<Color8> px(kPage * kPage, Color8{255, 255, 255});
  for (int y = 0; y < kPage; ++y)
    for (int x = 0; x < kPage; ++x) {
      const double dx = x + 0.5 - kPage / 2.0, dy = y + 0.5 - kPage / 2.0;
      const double along = dx * ux + dy * uy, across = -dx * uy + dy * ux;
      const bool inBreak = along >= -gap / 2 && along < gap / 2;
      if (std::abs(across) < width / 2 && !inBreak) px[y * kPage + x] = Color8{0, 0, 0};
    }
  return px;
}

TEST(GapClosing, BreaksInLinesCloseUpToTheSizeAtEveryAngleAndWidth) {
  constexpr int kCloseGaps = 8;
  struct Case {
    int gap;
    bool holds;
  };
  const Case breaks[] = {{0, true}, {4, true}, {kCloseGaps, true}, {kCloseGaps + 4, false}};
  for (double degrees : {0.0, 30.0, 45.0, 60.0})
    for (double width : {2.0, 6.0})
      for (const Case& c : breaks) {
        SCOPED_TRACE(std::to_string(int(degrees)) + " degrees, " + std::to_string(int(width)) +
                     " px wide, break " + std::to_string(c.gap));
        const double a = degrees * std::numbers::pi / 180;
        // A point 25 px to each side of the line, and one side's paper with the line unbroken.
        const int sideX = int(kPage / 2 - 25 * std::sin(a));
        const int sideY = int(kPage / 2 + 25 * std::cos(a));
        const int otherX = int(kPage / 2 + 25 * std::sin(a));
        const int otherY = int(kPage / 2 - 25 * std::cos(a));
        const int side = LockedCount(LineWithBreak(degrees, width, 0), sideX, sideY);
        const std::vector<Color8> art = LineWithBreak(degrees, width, c.gap);
        std::vector<Color8> closed;
        paint::CloseOutlineGaps(art, kPage, kPage, 200, kCloseGaps, closed);
        if (c.gap == 0) {
          int added = 0;
          for (size_t i = 0; i < art.size(); ++i) added += closed[i] != art[i];
          EXPECT_EQ(added, 0) << "pixels added to an unbroken line";
        }
        std::vector<bool> lock;
        const int n = LockedCount(closed, sideX, sideY, &lock);
        EXPECT_EQ(lock[otherY * kPage + otherX], !c.holds) << "the other side of the line";
        if (c.holds) {
          // The side may keep the break's paper on its own side of the closing line.
          EXPECT_LE(n, side + c.gap * width);
          EXPECT_GE(n, side * 0.98) << "closing took paper away from the side";
        }
      }
}

TEST(GapClosing, OnlyGapPixelsChangeAndAClosedPictureStaysAsItIs) {
  const std::vector<Color8> whole = RingWithBreak(0);
  std::vector<Color8> closed;
  paint::CloseOutlineGaps(whole, kSize, kSize, 200, 3, closed);
  EXPECT_EQ(closed, whole);  // no break: nothing added, corners and edges untouched

  const std::vector<Color8> broken = RingWithBreak(3);
  paint::CloseOutlineGaps(broken, kSize, kSize, 200, 3, closed);
  EXPECT_EQ(closed, whole);  // exactly the break's pixels bridged
}

TEST(GapClosing, BadSizesAndZeroCopyTheArt) {
  const std::vector<Color8> art = RingWithBreak(2);
  std::vector<Color8> out;
  paint::CloseOutlineGaps(art, kSize, kSize, 200, 0, out);
  EXPECT_EQ(out, art);
  paint::CloseOutlineGaps(art, kSize + 1, kSize, 200, 3, out);  // size does not match
  EXPECT_EQ(out, art);
  paint::CloseOutlineGaps({}, 0, 0, 200, 3, out);
  EXPECT_TRUE(out.empty());
  paint::CloseOutlineGaps(art, kSize, kSize, 200, 100000, out);  // taken as the largest size
  EXPECT_EQ(out.size(), art.size());
}

// Through the painter: a bucket tap inside a leaky square with CloseGaps 3 paints the inside
// only; with the option off the page outside is painted too. The line art is not changed.
TEST(GapClosing, BucketTapInsideALeakySquareThroughThePainter) {
  for (int closeGaps : {3, 0}) {
    SCOPED_TRACE("CloseGaps " + std::to_string(closeGaps));
    // The fixture's drawing area is 120 x 120: art of that size reaches the canvas unscaled.
    constexpr int kArea = 120;
    std::vector<Color8> art = RingWithBreak(2, kArea);
    PixelTexture t(kArea, kArea, "leaky square");
    for (int y = 0; y < kArea; ++y)
      for (int x = 0; x < kArea; ++x) t.SetPixel(x, y, art[y * kArea + x]);
    t.Apply();
    painter_test::PainterScene s(t);
    s.painter->CloseGaps = closeGaps;
    s.Reopen();
    s.painter->BucketButton();
    s.painter->PaintColor = {0, 0, 1, 1};
    s.Tap(30, 30);
    const PixelTexture canvas = s.Canvas();
    const auto blue = [](Color8 c) { return c.b > 200 && c.r < 60 && c.g < 60; };
    EXPECT_TRUE(blue(canvas.GetPixel(30, 30)));
    EXPECT_EQ(blue(canvas.GetPixel(4, 4)), closeGaps == 0);
    EXPECT_EQ(blue(canvas.GetPixel(31, 55)), closeGaps == 0);
    // The captured line art still has its break: only the fills read the closed copy.
    EXPECT_TRUE(paint::IsPaintable(s.painter->OriginalTexture->GetPixel(31, kHi), 200));
  }
}

}  // namespace
