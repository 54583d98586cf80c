// Brush rendering: the span batch, the shapes each tool paints, and the outlines on top.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "painter/span_batch.h"
#include "platform/gfx/graphics.h"
#include "platform/gfx/immediate.h"
#include "platform/gfx/material.h"
#include "platform/gfx/render_target.h"
#include "tests/painter/painter_fixture.h"

using engine::Color8;
using engine::PixelTexture;
using engine::Vec2;
using namespace painter_test;

namespace {

TEST(SpanBatch, CoversTheSpanAndOnePixelEachSideClippedToTheCanvas) {
  struct Case {
    float x, x2, y;  // as the fill passes them: right end + 1, left end - 1, row
    bool kept;
    int x0, x1, row;
  } cases[] = {
      {11, 4, 7, true, 4, 11, 7},    // span 5..10: columns 4..11
      {1, -1, 0, true, 0, 1, 0},     // span at column 0: the left end is clipped
      {20, 17, 9, true, 17, 19, 9},  // span ending at the last column: clipped on the right
      {5, 4, 3, true, 4, 5, 3},      // one-pixel span
      {5, 4, -1, false, 0, 0, 0},    // rows off the canvas are dropped
      {5, 4, 10, false, 0, 0, 0},   {-3, -10, 2, false, 0, 0, 0},  // wholly left of the canvas
  };
  for (const Case& c : cases) {
    SpanBatch b;
    b.Begin(20, 10);
    b.DrawLine(c.x, c.x2, c.y, c.y);
    ASSERT_EQ(b.spans().size(), c.kept ? 1u : 0u) << c.x << " " << c.x2 << " " << c.y;
    if (!c.kept) continue;
    EXPECT_EQ(b.spans()[0].x0, c.x0);
    EXPECT_EQ(b.spans()[0].x1, c.x1);
    EXPECT_EQ(b.spans()[0].y, c.row);
  }
}

// The batch must paint exactly what the span lines cover under the documented line rule (row y,
// columns min .. max - 1). The lines are drawn left to right here: drawn right to left, Mesa
// covers min + 1 .. max instead, which the platform's line rule does not describe.
TEST(SpanBatch, DrawsThePixelsTheSpanLinesCover) {
  PainterScene s;  // for the GL context
  engine::RenderTarget lines(24, 8), batch(24, 8);
  const float spans[][3] = {{11, 4, 1}, {1, -1, 3}, {24, 21, 5}, {6, 5, 7}, {15, 2, 6}};
  auto draw = [&](engine::RenderTarget& t, bool batched) {
    t.Clear({0, 0, 0, 1});
    engine::RenderTarget::SetActive(&t);
    engine::Immediate::PushMatrix();
    engine::Immediate::LoadPixelMatrix(0, 24, 0, 8);
    engine::Material::ClearActivePass();
    engine::Immediate::Color({1, 1, 1, 1});
    SpanBatch b;
    b.Begin(24, 8);
    for (const auto& sp : spans) {
      if (batched) {
        b.DrawLine(sp[0], sp[1], sp[2], sp[2]);
      } else {
        engine::Immediate::Begin(engine::Immediate::Lines);
        engine::Immediate::Vertex3(sp[1], sp[2], 0);
        engine::Immediate::Vertex3(sp[0] + 1, sp[2], 0);
        engine::Immediate::End();
      }
    }
    if (batched) b.Draw();
    engine::Immediate::PopMatrix();
    engine::RenderTarget::SetActive(nullptr);
  };
  draw(lines, false);
  draw(batch, true);
  const PixelTexture l = s.h->ReadTarget(lines), b = s.h->ReadTarget(batch);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 24; ++x)
      EXPECT_EQ(l.GetPixel(x, y), b.GetPixel(x, y)) << "pixel " << x << "," << y;
}

float SegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
  const Vec2 ab = b - a;
  const float len2 = ab.x * ab.x + ab.y * ab.y;
  float t = len2 > 0 ? ((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / len2 : 0;
  t = std::clamp(t, 0.f, 1.f);
  const Vec2 q{a.x + ab.x * t - p.x, a.y + ab.y * t - p.y};
  return std::sqrt(q.x * q.x + q.y * q.y);
}

// A 16 x 16 tile of two colours for the pattern looks.
PixelTexture& StripeTile() {
  static PixelTexture t = [] {
    PixelTexture p(16, 16, "stripes");
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x)
        p.SetPixel(x, y, ((x + y) / 4) % 2 ? Color8{250, 200, 40, 255} : Color8{60, 120, 230, 255});
    p.Apply();
    return p;
  }();
  return t;
}

struct Look {
  const char* name;
  Mode mode;
  DrawMode drawMode;
  float isBrush, usePattern, radius;
  engine::ColorF color;
};
const Look kLooks[] = {
    {"brush", Mode::Brush, DrawMode::Default, 1, 0, 15, {0.9f, 0.1f, 0.1f, 1}},
    {"marker", Mode::Futre, DrawMode::Default, 0, 0, 15, {0.1f, 0.5f, 0.9f, 1}},
    {"pen", Mode::Pen, DrawMode::Default, 0, 0, 5, {0.1f, 0.6f, 0.2f, 1}},
    {"pattern", Mode::Brush, DrawMode::Pattern, 0, 1, 15, {1, 1, 1, 1}},
    {"animated glitter", Mode::Brush, DrawMode::AnimationGlitter, 0, 0, 15, {0.8f, 0.2f, 0.8f, 1}},
};

void Apply(PainterScene& s, const Look& l) {
  s.painter->mode = l.mode;
  s.painter->DrawMode = l.drawMode;
  s.painter->PaintColor = l.color;
  s.brush().SetFloat("_isBrush", l.isBrush);
  s.brush().SetFloat("_UsePattern", l.usePattern);
  s.brush().SetTexture("_PatternTex", StripeTile());
}

TEST(PainterBrush, EachLookLeavesPixelsOutsideTheStrokeUnchangedAndPaintsItsCore) {
  for (const Look& l : kLooks) {
    PainterScene s;
    Apply(s, l);
    const Vec2 a{80, 85}, b{100, 95};
    PainterAccess::CreateAreaLock(*s.painter, 90, 90);
    PainterAccess::PaintLine(*s.painter, a, b, l.radius);
    const PixelTexture c = s.Canvas();
    int outsideChanged = 0, coreUnpainted = 0;
    for (int y = 0; y < 120; ++y)
      for (int x = 0; x < 120; ++x) {
        const float d = SegmentDistance({x + 0.5f, y + 0.5f}, a, b);
        const bool same = c.GetPixel(x, y) == s.art.GetPixel(x, y);
        if (d >= l.radius) outsideChanged += !same;
        if (d < l.radius * 0.5f) coreUnpainted += same;
      }
    EXPECT_EQ(outsideChanged, 0) << l.name;
    EXPECT_EQ(coreUnpainted, 0) << l.name;
  }
}

// A translucent marker stroke made of many short segments looks like one segment drawn once:
// its joints neither darken (paint twice) nor lighten (leave rings), on the centre line and
// across its soft edge.
TEST(PainterBrush, MarkerStrokeOfShortSegmentsIsAsEvenAsOneSegment) {
  auto paint = [](int segments) {
    PainterScene s;
    Apply(s, kLooks[1]);
    PainterAccess::CreateAreaLock(*s.painter, 90, 90);
    PainterAccess::StartStroke(*s.painter);
    const Vec2 a{72, 90}, b{112, 90};
    Vec2 prev = a;
    for (int i = 1; i <= segments; ++i) {
      const Vec2 p{a.x + (b.x - a.x) * i / segments, a.y};
      PainterAccess::PaintLine(*s.painter, prev, p, 10);
      prev = p;
    }
    return s.Canvas();
  };
  const PixelTexture once = paint(1), joints = paint(20);
  for (int y = 80; y <= 100; ++y)
    for (int x = 82; x <= 102; ++x) {
      const Color8 o = once.GetPixel(x, y), j = joints.GetPixel(x, y);
      EXPECT_LE(std::abs(o.r - j.r) + std::abs(o.g - j.g) + std::abs(o.b - j.b), 6)
          << "at " << x << "," << y;
    }
}

TEST(PainterBrush, PaintOverAnOutlineKeepsItDark) {
  for (const Look& l : kLooks) {
    PainterScene s;
    Apply(s, l);
    PainterAccess::CreateAreaLock(*s.painter, 40, 40);
    PainterAccess::PaintLine(*s.painter, {45, 40}, {59, 40}, l.radius);
    const PixelTexture c = s.Canvas();
    for (int y = 30; y <= 50; ++y)
      for (int x : {60, 61}) {
        const Color8 p = c.GetPixel(x, y);
        EXPECT_TRUE(p.r <= 30 && p.g <= 30 && p.b <= 30) << l.name << " at " << x << "," << y;
      }
    // Beyond the ring (grey rim and paper) nothing changes.
    for (int y = 0; y < 120; ++y)
      for (int x = 62; x < 120; ++x)
        ASSERT_EQ(c.GetPixel(x, y), s.art.GetPixel(x, y)) << l.name << " at " << x << "," << y;
  }
}

TEST(PainterBrush, BucketFillPaintsWholeSpansAndLeavesNoRenderTargetActive) {
  PainterScene s;
  s.painter->mode = Mode::FloodFill;
  s.brush().SetFloat("_isBrush", 0);
  PainterAccess::CreateAreaLock(*s.painter, 40, 40);
  PainterAccess::PaintLine(*s.painter, {40, 40}, {40, 40}, 120 * 120);
  EXPECT_EQ(engine::RenderTarget::active(), nullptr);
  EXPECT_FLOAT_EQ(s.brush().GetFloat("_Rad"), 120 * 120);
  const PixelTexture c = s.Canvas();
  for (int y = 21; y <= 58; ++y)
    for (int x = 21; x <= 58; ++x)
      ASSERT_EQ(c.GetPixel(x, y), (Color8{255, 0, 0, 255})) << x << "," << y;
}

// The eraser puts back the line art's own pixels (paper, rim and ring, alpha too) along its
// stroke in the region it starts in, over plain paint and animated glitter alike; paint in
// other regions stays; undo takes the stroke back like any other.
TEST(PainterBrush, TheEraserPutsTheLineArtBackInItsRegionOnly) {
  for (const DrawMode paint : {DrawMode::Default, DrawMode::AnimationGlitter}) {
    SCOPED_TRACE(paint == DrawMode::Default ? "plain paint" : "animated glitter");
    PainterScene s;
    s.painter->mode = Mode::FloodFill;
    s.painter->DrawMode = paint;
    s.painter->PaintColor = {0.2f, 0.4f, 0.9f, 1};
    s.brush().SetFloat("_isBrush", 0);
    for (const Vec2 at : {Vec2{40, 40}, Vec2{90, 90}}) {  // box A and the outer region
      PainterAccess::CreateAreaLock(*s.painter, static_cast<int>(at.x), static_cast<int>(at.y));
      PainterAccess::PaintLine(*s.painter, at, at, 120 * 120);
    }
    const PixelTexture painted = s.Canvas();

    s.painter->EraserButton();
    EXPECT_EQ(s.painter->mode, Mode::Eraser);
    s.Drag({30, 40}, {90, 40}, 6);  // starts in box A, runs out across its ring
    s.h->Step(2);
    const PixelTexture c = s.Canvas();
    int restored = 0;
    for (int y = 30; y <= 50; ++y)
      for (int x = 30; x < 120; ++x) {
        if (SegmentDistance({x + 0.5f, y + 0.5f}, {30.5f, 40.5f}, {90.5f, 40.5f}) >= 14) continue;
        if (x >= 21 && x <= 58 && y >= 21 && y <= 58) {
          ASSERT_EQ(c.GetPixel(x, y), s.art.GetPixel(x, y)) << "box A at " << x << "," << y;
          ++restored;
        } else if (x >= 64) {
          ASSERT_EQ(c.GetPixel(x, y), painted.GetPixel(x, y)) << "outside at " << x << "," << y;
        }
      }
    EXPECT_GT(restored, 400);
    s.painter->Undo();
    s.h->Step(2);
    EXPECT_TRUE(SamePixels(s.Canvas(), painted)) << "undo brings the paint back";
  }
}

// With effect fills an effect button keeps the bucket and the bucket keeps a brush's effect
// (pressed again it goes back to plain colour); without, the effects are the brush's, as
// designed.
TEST(PainterTools, EffectFillsKeepTheBucketWithAnEffect) {
  struct Case {
    bool effectFills;
    std::vector<void (*)(Painter&)> presses;
    Mode mode;
    DrawMode drawMode;
  };
  const auto bucket = [](Painter& p) { p.BucketButton(); };
  const auto glitter = [](Painter& p) { p.GlitterButton(); };
  const auto pattern = [](Painter& p) { p.PatternButton(); };
  const auto animated = [](Painter& p) { p.GlitterAnimButton(); };
  const auto brush = [](Painter& p) { p.BrushButton(true); };
  const Case cases[] = {
      {true, {bucket, glitter}, Mode::FloodFill, DrawMode::Glitter},
      {true, {bucket, pattern}, Mode::FloodFill, DrawMode::Pattern},
      {true, {bucket, animated}, Mode::FloodFill, DrawMode::AnimationGlitter},
      {true, {glitter, bucket}, Mode::FloodFill, DrawMode::Glitter},
      {true, {bucket, pattern, bucket}, Mode::FloodFill, DrawMode::Default},
      {true, {bucket, glitter, brush}, Mode::Brush, DrawMode::Default},
      {false, {bucket, glitter}, Mode::Brush, DrawMode::Glitter},
      {false, {glitter, bucket}, Mode::FloodFill, DrawMode::Default},
  };
  PainterScene s;
  for (const Case& c : cases) {
    s.painter->EffectFills = c.effectFills;
    s.painter->BrushButton(true);
    for (auto press : c.presses) press(*s.painter);
    EXPECT_EQ(s.painter->mode, c.mode) << c.effectFills << " " << c.presses.size();
    EXPECT_EQ(s.painter->DrawMode, c.drawMode) << c.effectFills << " " << c.presses.size();
    EXPECT_EQ(s.painter->AnimationGlitter, c.drawMode == DrawMode::AnimationGlitter);
  }
}

// A bucket fill with a pattern lays the tile as the brush does: the same pixel of the canvas
// gets the same texel, so a fill and a stroke meet without a seam.
TEST(PainterBrush, APatternFillIsTileAlignedAsTheBrushPaintsIt) {
  const Look& look = kLooks[3];  // pattern
  PainterScene brushed, filled;
  Apply(brushed, look);
  Apply(filled, look);
  filled.painter->mode = Mode::FloodFill;
  PainterAccess::CreateAreaLock(*brushed.painter, 40, 40);
  PainterAccess::PaintLine(*brushed.painter, {30, 40}, {50, 40}, 15);
  PainterAccess::CreateAreaLock(*filled.painter, 40, 40);
  PainterAccess::PaintLine(*filled.painter, {40, 40}, {40, 40}, 120 * 120);
  const PixelTexture b = brushed.Canvas(), f = filled.Canvas();
  int compared = 0;
  for (int y = 21; y <= 58; ++y)
    for (int x = 21; x <= 58; ++x) {
      if (SegmentDistance({x + 0.5f, y + 0.5f}, {30, 40}, {50, 40}) >= 7) continue;
      ASSERT_EQ(f.GetPixel(x, y), b.GetPixel(x, y)) << x << "," << y;
      ++compared;
    }
  EXPECT_GT(compared, 200);
  // And the whole inside of box A is patterned (two colours of the tile), not one colour.
  EXPECT_NE(f.GetPixel(30, 30), f.GetPixel(34, 30));
}

// Paints one band per look (and a bucket fill in box A), writes the canvas and two frames of
// the screen a moment apart (the animated glitter sparkles) for a person to look at.
TEST(PainterBrush, LooksSheetForAPersonToCheck) {
  PainterScene s;
  PainterAccess::CreateAreaLock(*s.painter, 90, 90);
  float y = 110;
  for (const Look& l : kLooks) {
    Apply(s, l);
    // A stroke of short segments, as a finger gives them, with a bend; the marker keeps a
    // marker's radius (from 10 up), the others are drawn thinner to fit the small canvas.
    const float radius = l.mode == Mode::Futre ? 10 : std::min(l.radius, 6.f);
    Vec2 prev{70, y};
    PainterAccess::StartStroke(*s.painter);
    for (int i = 1; i <= 12; ++i) {
      const Vec2 p{70 + 4.f * i, y - (i > 6 ? 1.5f * (i - 6) : 0)};
      PainterAccess::PaintLine(*s.painter, prev, p, radius);
      prev = p;
    }
    y -= 17;
  }
  // Crossing strokes of the marker build up.
  Apply(s, kLooks[1]);
  for (auto [a, b] : {std::pair<Vec2, Vec2>{{75, 20}, {110, 20}}, {{92, 5}, {92, 35}}}) {
    PainterAccess::StartStroke(*s.painter);
    PainterAccess::PaintLine(*s.painter, a, b, 10);
  }
  s.painter->mode = Mode::FloodFill;
  s.painter->DrawMode = DrawMode::Default;
  s.painter->PaintColor = {1, 0.6f, 0.1f, 1};
  s.brush().SetFloat("_UsePattern", 0);
  PainterAccess::CreateAreaLock(*s.painter, 40, 40);
  PainterAccess::PaintLine(*s.painter, {40, 40}, {40, 40}, 120 * 120);
  const PixelTexture c = s.Canvas();
  // The marker crossing is darker than either stroke alone.
  EXPECT_LT(c.GetPixel(92, 20).r, c.GetPixel(80, 20).r);
  std::printf("canvas: %s\n", WritePng(c, "painter_looks_canvas").c_str());
  s.h->Step();
  std::printf("frame: %s\n", WritePng(s.h->ReadFrame(), "painter_looks_frame_a").c_str());
  s.h->Step(20);
  std::printf("frame: %s\n", WritePng(s.h->ReadFrame(), "painter_looks_frame_b").c_str());
}

}  // namespace
