// Pinch zoom and pan in the whole game, with synthetic fingers through SDL's event queue: two
// fingers zoom (up to 4x) around their midpoint, one finger then paints the region under it,
// a pinch right after a stroke began takes the stroke back, a late second finger is ignored,
// leaving the picture resets the zoom, and with PinchZoom off two fingers change nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/tools/pointer_action.h"
#include "tests/scene/extras_session.h"

using engine::PixelTexture;
using engine::PointerAction;
using engine::Vec2;
using extras_test::Light;
using extras_test::Session;

namespace {

int Changed(const PixelTexture& a, const PixelTexture& b) {
  return painter_test::CountDifferences(a, b);
}

const auto RegionOf = painter_test::LightRegionOf;

// Within 2 pixels of the region: its anti-aliased rim, which the paint may reach (a rim pixel
// can be paintable though not light).
bool NearRegion(const std::vector<bool>& region, int w, int h, int x, int y) {
  for (int dy = -2; dy <= 2; ++dy)
    for (int dx = -2; dx <= 2; ++dx) {
      const int nx = x + dx, ny = y + dy;
      if (nx >= 0 && ny >= 0 && nx < w && ny < h && region[ny * w + nx]) return true;
    }
  return false;
}

// Two fingers from mid - spread0 / 2 .. mid + spread0 / 2 (horizontally) to spread1, in steps.
void Pinch(Session& s, Vec2 mid, float spread0, float spread1, int steps, bool lift = true) {
  s.h->QueueFinger(PointerAction::Down, 1, {mid.x - spread0 / 2, mid.y});
  s.h->QueueFinger(PointerAction::Down, 2, {mid.x + spread0 / 2, mid.y});
  s.h->Step();
  for (int i = 1; i <= steps; ++i) {
    const float sp = spread0 + (spread1 - spread0) * i / steps;
    s.h->QueueFinger(PointerAction::Move, 1, {mid.x - sp / 2, mid.y});
    s.h->QueueFinger(PointerAction::Move, 2, {mid.x + sp / 2, mid.y});
    s.h->Step();
  }
  if (!lift) return;
  s.h->QueueFinger(PointerAction::Up, 1, {mid.x - spread1 / 2, mid.y});
  s.h->QueueFinger(PointerAction::Up, 2, {mid.x + spread1 / 2, mid.y});
  s.h->Step();
}

// The smallest light region of at least `least` pixels whose box lies clear of the canvas
// edges (the cat's eye whites, for instance): its centre.
Vec2 SmallRegion(const PixelTexture& art, int least) {
  std::vector<bool> seen(static_cast<size_t>(art.width()) * art.height(), false);
  Vec2 best{-1, -1};
  int bestSize = 1 << 30;
  for (int y = 40; y < art.height() - 40; y += 3)
    for (int x = 40; x < art.width() - 40; x += 3) {
      if (seen[y * art.width() + x] || !Light(art.GetPixel(x, y))) continue;
      const std::vector<bool> r = RegionOf(art, x, y);
      int n = 0;
      double sx = 0, sy = 0;
      for (int i = 0; i < int(r.size()); ++i)
        if (r[i]) seen[i] = true, ++n, sx += i % art.width(), sy += i / art.width();
      if (n >= least && n < bestSize) bestSize = n, best = {float(sx / n), float(sy / n)};
    }
  return best;
}

TEST(PinchZoom, TwoFingersZoomToFourTimesAndAStrokeThenPaintsOnlyTheRegionUnderIt) {
  Session s(nullptr);
  ASSERT_NE(s.painter, nullptr);
  const PixelTexture& art = s.art();
  const Vec2 eye = SmallRegion(art, 400);
  ASSERT_GE(eye.x, 0);
  const PixelTexture blank = s.Canvas();
  const Vec2 mid = s.WindowOf(eye.x, eye.y);
  Pinch(s, mid, 60, 300, 10);
  EXPECT_FLOAT_EQ(s.painter->Zoom, 4);
  EXPECT_EQ(Changed(s.Canvas(), blank), 0) << "pinching paints nothing";
  EXPECT_EQ(s.h->Field("Painter", "Painter", "SavedElement"), 0) << "and takes no snapshot";
  // The eye stays under the fingers' midpoint.
  const Vec2 now = s.WindowOf(eye.x, eye.y);
  EXPECT_NEAR(now.x, mid.x, 3);
  EXPECT_NEAR(now.y, mid.y, 3);
  s.Shot("zoom_4x");

  // A short stroke in the eye at 4x: 40 window pixels are 10 canvas pixels.
  const std::vector<bool> region = RegionOf(art, int(eye.x), int(eye.y));
  s.Script("drag " + std::to_string(now.x - 20) + " " + std::to_string(now.y) + " " +
           std::to_string(now.x + 20) + " " + std::to_string(now.y) + " 8");
  const PixelTexture canvas = s.Canvas();
  int inside = 0, outside = 0;
  for (int y = 0; y < canvas.height(); ++y)
    for (int x = 0; x < canvas.width(); ++x) {
      if (canvas.GetPixel(x, y) == art.GetPixel(x, y)) continue;
      if (region[y * canvas.width() + x])
        ++inside;
      else
        outside += !NearRegion(region, canvas.width(), canvas.height(), x, y);
    }
  EXPECT_GT(inside, 50);
  EXPECT_EQ(outside, 0);
  EXPECT_FLOAT_EQ(s.painter->BrushSize, 24) << "the brush keeps its size on the canvas";
  s.h->Step(20);
  s.Shot("zoom_4x_stroke");

  // Leaving the picture resets the zoom; the next opening is at 1x.
  s.Script("tap-object BackButton\nwait 2.5");
  s.CloseInterstitial();
  s.Script("tap-object Image 0\nwait 2");
  ASSERT_NE(s.h->Find("Painter"), nullptr);
  EXPECT_FLOAT_EQ(s.painter->Zoom, 1);
  const Vec2 back = s.WindowOf(eye.x, eye.y);
  EXPECT_NEAR(back.x, mid.x, 1);
  EXPECT_NEAR(back.y, mid.y, 1);
}

// A second finger within a moment of the first takes the first finger's stroke back (no paint,
// no undo step); one that comes later leaves the stroke painting and starts no pinch.
TEST(PinchZoom, ASecondFingerJustAfterAStrokeBeganCancelsItAndALateOneIsIgnored) {
  Session s(nullptr);
  ASSERT_NE(s.painter, nullptr);
  const Vec2 eye = SmallRegion(s.art(), 400);
  const Vec2 a = s.WindowOf(eye.x, eye.y);
  const PixelTexture blank = s.Canvas();

  s.h->QueueFinger(PointerAction::Down, 1, a);
  s.h->Step();
  for (int i = 1; i <= 4; ++i) {  // 4 frames of painting: 1/15 s
    s.h->QueueFinger(PointerAction::Move, 1, {a.x + 3 * i, a.y});
    s.h->Step();
  }
  ASSERT_GT(Changed(s.Canvas(), blank), 0) << "the stroke painted";
  ASSERT_EQ(s.h->Field("Painter", "Painter", "SavedElement"), 1);
  s.h->QueueFinger(PointerAction::Down, 2, {a.x + 100, a.y});
  s.h->Step();
  EXPECT_EQ(Changed(s.Canvas(), blank), 0) << "the stroke is taken back";
  EXPECT_EQ(s.h->Field("Painter", "Painter", "SavedElement"), 0) << "with its undo step";
  s.h->QueueFinger(PointerAction::Move, 1, {a.x - 60, a.y});
  s.h->QueueFinger(PointerAction::Move, 2, {a.x + 160, a.y});
  s.h->Step();
  EXPECT_GT(s.painter->Zoom, 1.5f);
  EXPECT_EQ(Changed(s.Canvas(), blank), 0) << "the pinching fingers paint nothing";
  s.h->QueueFinger(PointerAction::Up, 1, {a.x - 60, a.y});
  s.h->QueueFinger(PointerAction::Up, 2, {a.x + 160, a.y});
  s.h->Step();

  // Zoomed in, a stroke of one finger that goes on for half a second keeps its second finger
  // out: the stroke stays, no pinch starts.
  const float zoom = s.painter->Zoom;
  const Vec2 b = s.WindowOf(eye.x, eye.y);
  const PixelTexture before = s.Canvas();
  s.h->QueueFinger(PointerAction::Down, 1, b);
  s.h->Step(30);
  s.h->QueueFinger(PointerAction::Move, 1, {b.x + 8, b.y});
  s.h->Step();
  s.h->QueueFinger(PointerAction::Down, 2, {b.x + 150, b.y});
  s.h->Step();
  s.h->QueueFinger(PointerAction::Move, 2, {b.x + 250, b.y});
  s.h->QueueFinger(PointerAction::Move, 1, {b.x + 16, b.y});
  s.h->Step();
  s.h->QueueFinger(PointerAction::Up, 2, {b.x + 250, b.y});
  s.h->QueueFinger(PointerAction::Up, 1, {b.x + 16, b.y});
  s.h->Step();
  EXPECT_FLOAT_EQ(s.painter->Zoom, zoom);
  EXPECT_GT(Changed(s.Canvas(), before), 0) << "the stroke painted on";
  EXPECT_EQ(s.h->Field("Painter", "Painter", "SavedElement"), 1);
}

TEST(PinchZoom, WithPinchZoomOffTwoFingersNeitherZoomNorPaintWithTheSecond) {
  Session s([](GameConfig& c) { c.edition.PinchZoom = false; });
  ASSERT_NE(s.painter, nullptr);
  const Vec2 eye = SmallRegion(s.art(), 400);
  const Vec2 mid = s.WindowOf(eye.x, eye.y);
  Pinch(s, mid, 60, 300, 10);
  EXPECT_FLOAT_EQ(s.painter->Zoom, 1);
  const Vec2 now = s.WindowOf(eye.x, eye.y);
  EXPECT_NEAR(now.x, mid.x, 0.5);
  EXPECT_NEAR(now.y, mid.y, 0.5);
  EXPECT_EQ(s.h->Field("Painter", "Painter", "SavedElement"), 1) << "the first finger's stroke";
}

}  // namespace
