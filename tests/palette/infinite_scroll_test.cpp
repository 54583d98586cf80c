// The carousel: first selection, taps, the endless strip while dragging, coasting and the snap.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/anim/animations.h"
#include "platform/core/input.h"
#include "tests/palette/palette_fixture.h"

using engine::Vec2;
using palette_test::kSpacing;
using palette_test::kStripW;
using palette_test::kSwatch;
using palette_test::PaletteScene;

namespace {
// Drives the carousel with simulated pointer input and counted frames, then reads back the page,
// the strip's position and the painter's colour and material. Each test builds its own
// PaletteScene and runs one frame before it touches the shown palette. Tests that measure
// positions call Settle first, so the opening snap is no longer moving the strip. The private snap
// flag tells coasting from snapping: it is set while the released strip still runs and cleared
// once the snap begins.
constexpr float kPitch = kSwatch + kSpacing;

// Fails unless every slot of the view [centre - w/2, centre + w/2] holds a swatch: each one
// pitch from the next (a gap of the spacing between), none twice, none missing at the edges.
void ExpectStripFull(const PaletteScene& p, const char* when) {
  std::vector<float> xs;
  for (auto* rt : p.shown().rtChildren) xs.push_back(rt->object().position().x);
  // Recycling changes the order of the children, so only sorted positions can be compared as
  // neighbours.
  std::sort(xs.begin(), xs.end());
  const float centre = p.scroll->object().position().x;
  const float left = centre - kStripW / 2, right = centre + kStripW / 2;
  std::vector<float> seen;
  for (float x : xs)
    if (x + kSwatch / 2 > left && x - kSwatch / 2 < right) seen.push_back(x);
  // The assertion leaves this helper before front() and back() are used on an empty vector.
  ASSERT_FALSE(seen.empty()) << when;
  // An edge may fall inside a gap, so up to one spacing of empty room is allowed. With left at 0,
  // a first swatch centred at 70 passes (70 - 50 - 20 = 0) and one at 71 fails.
  EXPECT_LE(seen.front() - kSwatch / 2 - kSpacing, left) << when << ": a gap at the left edge";
  EXPECT_GE(seen.back() + kSwatch / 2 + kSpacing, right) << when << ": a gap at the right edge";
  // A doubled swatch shows up as a difference of 0, a missing one as 240 instead of 120.
  for (size_t i = 1; i < seen.size(); ++i)
    EXPECT_NEAR(seen[i] - seen[i - 1], kPitch, 0.01f) << when << ": swatches overlap or part";
}
}  // namespace

TEST(Carousel, FirstShowingSelectsSwatchSixWithTheBrushLook) {
  PaletteScene p;
  p.ui.Frames(1);
  InfiniteScroll& s = *p.scroll;
  ASSERT_EQ(s.scrollcontent, s.ColorsScrollContent);
  EXPECT_EQ(p.shown().object().childCount(), 39u);
  EXPECT_EQ(p.page(), 6);
  EXPECT_EQ(p.painter->PaintColor, s.m_Colors[6]);
  EXPECT_EQ(p.painter->Mat->GetFloat("_isBrush"), 1) << "the first selection sets the brush look";
  EXPECT_EQ(p.painter->Mat->GetFloat("_UsePattern"), 0);
  EXPECT_EQ(s.OldBrushColorid, 6);
  EXPECT_EQ(s.OldPenColorid, 1);
  EXPECT_EQ(s.OldFutreColorid, 8);
  EXPECT_EQ(s.OldBucketColorid, 10);
  p.Settle();
  // Shifting the content by minus a page's position brings that page to the centre of the strip.
  EXPECT_EQ(p.content().anchoredPosition(), -p.shown()._pagePositions[6]);
  EXPECT_NEAR(p.SwatchOnScreen(6).x, s.object().position().x, 0.01f) << "centred";
  EXPECT_EQ(s.tools.Brush->color, s.m_Colors[6]) << "the brush icon shows the colour";
}

TEST(Carousel, TapOnASwatchSelectsIt) {
  PaletteScene p;
  p.ui.Frames(1);
  p.Settle();
  // Taken after Settle, since a moving strip would carry the swatch away from the tapped point.
  // Swatch 8 is two pitches, 240 pixels, from the centre and so inside the 500 pixel half width.
  const Vec2 at = p.SwatchOnScreen(8);
  p.ui.Tap(at);
  EXPECT_EQ(p.page(), 8);
  EXPECT_EQ(p.painter->PaintColor, p.scroll->m_Colors[8]);
  EXPECT_FALSE(p.scroll->positiveDrag) << "swatch 8 lies right of 6: the strip moves left";
  p.Settle();
  EXPECT_NEAR(p.SwatchOnScreen(8).x, p.scroll->object().position().x, 0.01f);
}

TEST(Carousel, NearestPageTiesKeepTheLowerIndex) {
  PaletteScene p;
  p.ui.Frames(1);
  p.Settle();
  const Vec2 six = p.shown()._pagePositions[6];
  const struct {
    float offset;  // from page 6 toward page 7, in pixels
    int want;
  } cases[] = {{0, 6}, {kPitch / 2, 6}, {kPitch / 2 + 0.5f, 7}, {kPitch, 7}, {-kPitch / 2, 5}};
  for (auto c : cases) {
    // Puts the point `offset` pixels right of page 6 at the centre. At 60, pages 6 and 7 are
    // equally far and 6 wins; at 60.5 page 7 is nearer; at -60 pages 5 and 6 tie and 5 wins.
    p.content().SetAnchoredPosition(-(six + Vec2{c.offset, 0}));
    EXPECT_EQ(InfiniteScrollAccess::GetNearestPage(*p.scroll), c.want) << c.offset;
  }
  p.shown()._pagePositions.clear();
  // A value none of the cases above produced, so a leftover result can't pass for the current
  // page.
  InfiniteScrollAccess::currentPage(*p.scroll) = 20;
  EXPECT_EQ(InfiniteScrollAccess::GetNearestPage(*p.scroll), 20) << "no pages: stays";
}

TEST(Carousel, SnapWaitsUntilTheSpeedIsBelowTheThreshold) {
  PaletteScene p;
  p.ui.Frames(1);
  p.Settle();
  InfiniteScrollAccess::lerp(*p.scroll) = true;
  // The flag is set by hand in place of a drag. A speed of 200 against a threshold of 200 tells a
  // strict comparison from one that includes equality.
  p.scrollRect->SetVelocity({p.scroll->snap.VelocityThreshold, 0});
  p.ui.Frames(1);
  EXPECT_TRUE(InfiniteScrollAccess::lerp(*p.scroll)) << "exactly the threshold does not snap";
  // Inertia slows it below the threshold in the next frame.
  p.ui.Frames(1);
  EXPECT_FALSE(InfiniteScrollAccess::lerp(*p.scroll));
  // The snap also clears the velocity, so inertia doesn't pull against the snap's own movement.
  EXPECT_EQ(p.scrollRect->velocity(), (Vec2{0, 0}));
}

TEST(Carousel, RecyclesAtMostOneSwatchPerNotification) {
  PaletteScene p;
  p.ui.Frames(1);
  p.Settle();
  engine::SceneObject& content = p.shown().object();
  engine::SceneObject* first = content.child(0);
  engine::SceneObject* last = content.child(content.childCount() - 1);
  // Far to the left: many swatches lie beyond the left edge.
  p.content().SetAnchoredPosition(p.content().anchoredPosition() - Vec2{2000, 0});
  // No drag set the direction here, so the test does: false means the strip moves left, which
  // makes the leftmost swatch the one to recycle.
  p.scroll->positiveDrag = false;
  p.scroll->OnViewScroll();
  EXPECT_EQ(content.child(content.childCount() - 1), first) << "the leftmost went to the end";
  EXPECT_EQ(content.child(content.childCount() - 2), last);
  EXPECT_NEAR(first->position().x - last->position().x, kPitch, 0.01f) << "one slot beyond";
  const int id = first->GetComponent<ColorInfo>()->ID;
  // The stored page position has to follow the moved swatch, or a later snap to its ID would aim
  // at the old slot.
  EXPECT_EQ(p.shown()._pagePositions[id],
            first->GetComponent<engine::RectTransform>()->anchoredPosition());
  engine::SceneObject* second = content.child(0);
  p.scroll->OnViewScroll();
  EXPECT_EQ(content.child(content.childCount() - 1), second) << "the next one, one per call";
}

TEST(Carousel, EndlessWhileDraggingThenCoastsAndSnaps) {
  PaletteScene p;
  p.ui.Frames(1);
  p.Settle();
  const Vec2 centre{p.scroll->object().position().x, p.scroll->object().position().y};
  // The second direction continues on the same scene, from wherever the first snap left the strip.
  for (float direction : {1.f, -1.f}) {
    SCOPED_TRACE(direction > 0 ? "dragging right" : "dragging left");
    // Three strip widths in 60 frames, then a quick flick at the end so it coasts.
    engine::Input::QueueDown(1, centre);
    p.ui.Frames(1);
    Vec2 at = centre;
    for (int i = 1; i <= 60; ++i) {
      // The first 55 steps cover 3000 pixels, about 54.5 each; the last five add 60 each and end
      // at 3300. Every step is shorter than the 120 pixel pitch, so one recycled swatch per
      // notification can keep up.
      at.x = centre.x + direction * (i <= 55 ? 3 * kStripW * i / 55 : 3 * kStripW + 60 * (i - 55));
      engine::Input::QueueMove(1, at);
      p.ui.Frames(1);
      ExpectStripFull(p, "dragging");
    }
    engine::Input::QueueUp(1, at);
    p.ui.Frames(1);
    EXPECT_TRUE(InfiniteScrollAccess::lerp(*p.scroll)) << "released fast: it coasts first";
    int coasting = 0;
    // The limit of 300 frames makes a snap that never starts fail the test instead of hanging it.
    for (int i = 0; i < 300 && InfiniteScrollAccess::lerp(*p.scroll); ++i, ++coasting) {
      p.ui.Frames(1);
      ExpectStripFull(p, "coasting");
    }
    EXPECT_GT(coasting, 1);
    EXPECT_FALSE(InfiniteScrollAccess::lerp(*p.scroll)) << "it snapped";
    for (int i = 0; i < 30; ++i) {
      p.ui.Frames(1);
      ExpectStripFull(p, "snapping");
    }
    const int page = p.page();
    EXPECT_NEAR(p.SwatchOnScreen(page).x, centre.x, 0.01f) << "the snapped swatch is centred";
    EXPECT_EQ(p.painter->PaintColor, p.scroll->m_Colors[page]);
    EXPECT_EQ(p.scroll->OldBrushColorid, page);
  }
}

TEST(Carousel, SnapByDraggingLeavesTheBrushSwitch) {
  PaletteScene p;
  p.ui.Frames(1);
  p.Settle();
  // Neither 0 nor 1, so a write of either switch value would show.
  p.painter->Mat->SetFloat("_isBrush", 0.25f);
  p.ui.Drag({540, 200}, {300, 200}, 20);
  p.Settle();
  EXPECT_FALSE(InfiniteScrollAccess::lerp(*p.scroll));
  // Inertia may add to the 240 pixels dragged, so the exact page is left open and only the colour
  // has to match it.
  EXPECT_NE(p.page(), 6);
  EXPECT_EQ(p.painter->PaintColor, p.scroll->m_Colors[p.page()]);
  EXPECT_EQ(p.painter->Mat->GetFloat("_isBrush"), 0.25f) << "the frame variant never writes it";
}

TEST(Carousel, ADragStopsEveryAnimation) {
  PaletteScene p;
  p.ui.Frames(1);
  engine::SceneObject* other = p.ui.scene.CreateObject("Elsewhere");
  engine::Animations::ScaleTo(other, 3.f, 10);
  p.ui.Drag({540, 200}, {520, 200}, 10, false);
  EXPECT_EQ(engine::Animations::activeCount(), 0u) << "the snap, the tints and all others";
  // Still short of its target, so the animation was stopped and did not simply finish.
  EXPECT_LT(other->localScale().x, 3.f);
}
