// Help for small fingers: a press on an outline moves to the nearest region within the reach
// (of two equally near, the smaller); a press inside a region, however small, stays there.
// Off, a press on an outline paints nothing.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "painter/touch_help.h"
#include "tests/painter/ascii_picture.h"
#include "tests/painter/painter_fixture.h"

using engine::Color8;
using engine::PixelTexture;

namespace {

using Picture = painter_test::AsciiPicture;

// Left: a large region (columns 0..4); a 3-column outline; a 1-pixel sliver at column 8 (5
// pixels); an outline; the right region (columns 10..13).
const Picture kArt({
    "#####.####....",
    ".....###.#....",
    ".....###.#....",
    ".....###.#....",
    ".....###.#....",
    ".....###.#....",
    "#####.####....",
});

// Where a press at (x, y) paints, and how many pixels its lock holds.
struct Pressed {
  std::optional<std::pair<int, int>> at;
  size_t locked = 0;
};
Pressed Press(const Picture& p, int x, int y, int radius) {
  std::unique_ptr<bool[]> lock = std::make_unique<bool[]>(p.pixels.size());
  AreaLock().ClearArea(p.Art(), lock.get(), x, y);
  Pressed out;
  if (!TouchHelper::OnOutline(p.Art(), x, y)) {
    out.at = {x, y};
  } else if (auto helped = TouchHelper().Find(p.Art(), lock.get(), x, y, radius)) {
    out.at = {helped->x, helped->y};
  }
  for (size_t i = 0; i < p.pixels.size(); ++i) out.locked += lock[i];
  return out;
}

TEST(TouchHelp, PressesOnAnOutlineMoveToTheNearestRegionAndOthersStay) {
  struct Case {
    const char* what;
    int x, y, radius;
    std::optional<std::pair<int, int>> expected;
    size_t locked;
  };
  const Case cases[] = {
      {"on the outline's left edge: the left region, nearer than the sliver",
       5,
       3,
       3,
       {{4, 3}},
       25},
      {"on the outline's right edge: the sliver next to it, small as it is", 7, 3, 2, {{8, 3}}, 5},
      {"mid-outline, both 2 away: the smaller region (the sliver)", 6, 3, 2, {{8, 3}}, 5},
      {"in the sliver: stays", 8, 3, 2, {{8, 3}}, 5},
      {"in a 1-pixel region: stays", 5, 6, 2, {{5, 6}}, 1},
      {"in the middle of the outline, reach 1: nothing in reach", 6, 3, 1, std::nullopt, 0},
      {"inside a large region: stays", 2, 3, 2, {{2, 3}}, 25},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Pressed got = Press(kArt, c.x, c.y, c.radius);
    EXPECT_EQ(got.at, c.expected);
    EXPECT_EQ(got.locked, c.locked);
  }
}

// A 120 x 120 page with an eye: a 2-pixel ring around a 5 x 4 inside (x 50..54, y 50..53).
PixelTexture PageWithAnEye() {
  PixelTexture t(120, 120, "eye");
  for (int y = 0; y < 120; ++y)
    for (int x = 0; x < 120; ++x) {
      const bool ring =
          x >= 48 && x <= 56 && y >= 48 && y <= 55 && !(x >= 50 && x <= 54 && y >= 50 && y <= 53);
      t.SetPixel(x, y, ring ? painter_test::kInk : painter_test::kPaper);
    }
  t.Apply();
  return t;
}

// Through the painter: a bucket tap inside the eye fills the eye, and not the page around it,
// with TouchHelp on and off; a tap on the eye's ring fills the eye (the nearer region) only
// with TouchHelp on.
TEST(TouchHelp, BucketTapsInAndOnATinyShape) {
  const auto blue = [](Color8 c) { return c.b > 200 && c.r < 60 && c.g < 60; };
  for (bool on : {true, false}) {
    SCOPED_TRACE(on ? "TouchHelp on" : "TouchHelp off");
    painter_test::PainterScene s(PageWithAnEye());
    s.painter->TouchHelp = on;
    s.painter->BucketButton();
    s.painter->PaintColor = {0, 0, 1, 1};
    const Color8 page = s.Canvas().GetPixel(10, 10);
    s.Tap(52, 51);
    PixelTexture canvas = s.Canvas();
    EXPECT_TRUE(blue(canvas.GetPixel(52, 51))) << "the eye";
    EXPECT_TRUE(blue(canvas.GetPixel(50, 53)));
    EXPECT_EQ(canvas.GetPixel(10, 10), page) << "the page around it";

    s.painter->PaintColor = {1, 0, 0, 1};
    s.Tap(49, 51);  // the ring's inner column: the eye is 1 away, the page 2
    canvas = s.Canvas();
    const Color8 eye = canvas.GetPixel(52, 51);
    EXPECT_EQ(eye.r > 200 && eye.b < 60, on);
    EXPECT_EQ(canvas.GetPixel(10, 10), page);
  }
}

// Through the painter: a bucket tap on the inner pixel of box A's ink ring fills the box with
// TouchHelp and paints nothing without it.
TEST(TouchHelp, BucketTapOnAnOutlineFillsTheNearestRegionOnlyWhenOn) {
  for (bool on : {true, false}) {
    SCOPED_TRACE(on ? "TouchHelp on" : "TouchHelp off");
    painter_test::PainterScene s;
    s.painter->TouchHelp = on;
    s.painter->BucketButton();
    s.painter->PaintColor = {0, 0, 1, 1};
    const PixelTexture before = s.Canvas();
    s.Tap(19, 40);
    const PixelTexture after = s.Canvas();
    const Color8 inside = after.GetPixel(40, 40);
    EXPECT_EQ(inside.b > 200 && inside.r < 60, on);
    EXPECT_EQ(after.GetPixel(8, 8), before.GetPixel(8, 8));  // the outer region stays
    if (!on) {
      EXPECT_TRUE(painter_test::SamePixels(before, after));
    }
    EXPECT_EQ(PainterAccess::SavedElement(*s.painter), 1);  // a snapshot either way
  }
}

}  // namespace
