// Stroke input through the real pointer path: what a child's finger does to the canvas.
#include <gtest/gtest.h>

#include <vector>

#include "painter/scanline_fill.h"
#include "painter/span_batch.h"
#include "platform/core/frame_demand.h"
#include "platform/core/log.h"
#include "platform/ui/rect_transform.h"
#include "tests/painter/painter_fixture.h"

using engine::Color8;
using engine::PixelTexture;
using engine::Vec2;
using namespace painter_test;

namespace {

bool IsInk(Color8 c) {
  return c.r <= 60 && c.g <= 60 && c.b <= 60;
}
bool IsRed(Color8 c) {
  return c.r >= 200 && c.g <= 60 && c.b <= 60;
}

// Pixels of a row range that differ from the line art.
int ChangedIn(const PixelTexture& canvas, const PixelTexture& art, int x0, int x1, int y0, int y1) {
  int n = 0;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) n += !(canvas.GetPixel(x, y) == art.GetPixel(x, y));
  return n;
}

TEST(PainterInput, PressOnTheCanvasHitsThePixelUnderTheFinger) {
  PainterScene s;
  ASSERT_EQ(PainterAccess::texWidth(*s.painter), 120);
  ASSERT_EQ(PainterAccess::texHeight(*s.painter), 120);
  for (Vec2 p : {Vec2{40, 40}, Vec2{0, 0}, Vec2{119, 119}, Vec2{75, 10}}) {
    s.Press(p.x, p.y);
    EXPECT_NEAR(PainterAccess::pixelUV(*s.painter).x, p.x + 0.5f, 0.51f) << p.x << "," << p.y;
    EXPECT_NEAR(PainterAccess::pixelUV(*s.painter).y, p.y + 0.5f, 0.51f) << p.x << "," << p.y;
    s.Release(p.x, p.y);
  }
  // Before any paint the canvas is the line art.
  EXPECT_TRUE(SamePixels(s.Canvas(), s.art));
}

TEST(PainterInput, StrokeFromInsideAcrossTheOutlinePaintsOnlyTheInside) {
  PainterScene s;
  s.painter->BrushSize = 6;
  s.Drag({40, 40}, {95, 40}, 11);
  const PixelTexture c = s.Canvas();
  EXPECT_TRUE(IsRed(c.GetPixel(40, 40)));
  EXPECT_TRUE(IsRed(c.GetPixel(55, 43)));
  // The light rim inside the ring is painted, darkened by the line art (no white halo).
  EXPECT_LT(c.GetPixel(59, 40).r, 230);
  EXPECT_GT(c.GetPixel(59, 40).r, 150);
  EXPECT_LE(c.GetPixel(59, 40).g, 10);
  // The ring stays dark and nothing outside it changes, grey rim included.
  for (int y = 34; y <= 46; ++y) {
    EXPECT_TRUE(IsInk(c.GetPixel(60, y))) << y;
    EXPECT_TRUE(IsInk(c.GetPixel(61, y))) << y;
  }
  EXPECT_EQ(ChangedIn(c, s.art, 62, 119, 0, 119), 0);
}

TEST(PainterInput, ToolbarSlidesOutWhileTheFingerIsDownOnTheCanvas) {
  PainterScene s;
  s.Press(90, 90);
  s.h->Step(20);
  EXPECT_FLOAT_EQ(s.topTools->anchoredPosition().y, 20);
  s.Release(90, 90);
  s.h->Step(20);
  EXPECT_FLOAT_EQ(s.topTools->anchoredPosition().y, 0);
}

TEST(PainterInput, PressOnAnOutlinePaintsNothingForTheWholeStroke) {
  PainterScene s;
  s.painter->BrushSize = 8;
  s.Press(18, 40);
  for (float x : {25.f, 40.f, 70.f, 100.f}) s.Move(x, 40);
  s.Release(100, 40);
  EXPECT_TRUE(SamePixels(s.Canvas(), s.art));
  EXPECT_EQ(PainterAccess::SavedElement(*s.painter), 1);  // the press still took a snapshot
}

TEST(PainterInput, BucketTapFillsExactlyTheRegionUnderTheFinger) {
  PainterScene s;
  s.painter->mode = Mode::FloodFill;
  s.Tap(90, 90);
  const PixelTexture c = s.Canvas();

  // The expected pixels: the CPU fill's spans, each drawn from one pixel left of it to one
  // right of it, and the outline rim above and below them, in the paint colour multiplied by
  // the line art.
  const LineArt art{s.art.pixels().data(), 120, 120, 200};
  std::vector<bool> lock(120 * 120, false), marks(120 * 120, false);
  std::unique_ptr<bool[]> lockBuf(new bool[120 * 120]()), markBuf(new bool[120 * 120]());
  AreaLock().ClearArea(art, lockBuf.get(), 90, 90);
  PaintData d;
  d.SetData({90.5f, 90.5f}, {90.5f, 90.5f}, 120 * 120, {120, 120});
  SpanBatch spans;
  spans.Begin(120, 120);
  ScanlineFill().Fill(art, d, markBuf.get(), lockBuf.get(), &spans);
  PixelTexture expected = s.art;
  for (const auto& batch : {spans.spans(), spans.rims()})
    for (const auto& span : batch)
      for (int x = span.x0; x <= span.x1; ++x) {
        const Color8 a = s.art.GetPixel(x, span.y);
        expected.SetPixel(x, span.y, Color8{a.r, 0, 0, 255});
      }
  EXPECT_FALSE(spans.rims().empty());
  int wrong = 0;
  for (int y = 0; y < 120; ++y)
    for (int x = 0; x < 120; ++x) {
      const Color8 e = expected.GetPixel(x, y), g = c.GetPixel(x, y);
      if (std::abs(e.r - g.r) > 2 || std::abs(e.g - g.g) > 2 || std::abs(e.b - g.b) > 2) ++wrong;
    }
  EXPECT_EQ(wrong, 0);

  EXPECT_TRUE(IsRed(c.GetPixel(119, 0)));
  EXPECT_TRUE(IsRed(c.GetPixel(0, 50)));                  // column 0, reached by the span lines
  EXPECT_TRUE(IsRed(c.GetPixel(64, 40)));                 // right up to the grey rim of box A
  EXPECT_EQ(c.GetPixel(40, 40), s.art.GetPixel(40, 40));  // box A is another region
  // The pocket behind column 1 is reachable only through column 0: locked and painted.
  EXPECT_TRUE(lockBuf[100 * 120 + 5]);
  EXPECT_TRUE(IsRed(c.GetPixel(5, 100)));
  EXPECT_TRUE(IsRed(c.GetPixel(0, 100)));
}

TEST(PainterInput, DraggingOffTheCanvasAndBackDoesNotBridgeTheGap) {
  PainterScene s;
  s.painter->mode = Mode::Pen;
  s.painter->BrushSize = 3;
  engine::LogCapture log;
  s.Press(100, 30);
  s.Move(100, 10);
  s.Move(100, 3);
  s.Move(100, -20);  // below the quad
  EXPECT_TRUE(PainterAccess::ClickOutside(*s.painter));
  s.Move(70, -20);
  s.Move(70, 3);
  s.Move(70, 30);
  s.Release(70, 30);
  EXPECT_GE(log.Count("Outside"), 2u);
  EXPECT_FALSE(PainterAccess::ClickOutside(*s.painter));
  const PixelTexture c = s.Canvas();
  EXPECT_TRUE(IsRed(c.GetPixel(100, 15)));
  EXPECT_TRUE(IsRed(c.GetPixel(70, 15)));
  EXPECT_EQ(ChangedIn(c, s.art, 76, 94, 0, 119), 0);  // nothing between the two strokes
}

TEST(PainterInput, PressOnAControlNeverPaintsAndTheReleaseRestoresNothing) {
  PainterScene s;
  s.painter->BrushSize = 8;
  s.h->Press(15, 10);  // the button at the window's top-left
  EXPECT_TRUE(PainterAccess::PointerOverUIObject(*s.painter));
  s.Move(90, 90);
  s.Move(100, 100);
  s.h->Step(20);
  EXPECT_FLOAT_EQ(s.topTools->anchoredPosition().y, 0);
  s.Release(100, 100);
  EXPECT_FALSE(PainterAccess::PointerOverUIObject(*s.painter));
  EXPECT_TRUE(SamePixels(s.Canvas(), s.art));
  EXPECT_EQ(PainterAccess::SavedElement(*s.painter), 0);
}

TEST(PainterInput, StrokeThatSlidesOntoTheCanvasUsesTheLastLock) {
  PainterScene s;
  s.painter->mode = Mode::Pen;
  s.painter->BrushSize = 3;
  // Before any press on the canvas there is no lock: nothing is painted.
  s.Press(90, -20);
  s.Move(90, 5);
  s.Move(90, 40);
  s.Release(90, 40);
  EXPECT_TRUE(SamePixels(s.Canvas(), s.art));
  EXPECT_EQ(PainterAccess::SavedElement(*s.painter), 0);
  // After a tap inside box A, a stroke sliding in from outside paints only inside box A.
  s.Tap(40, 40);
  s.Press(30, -20);
  for (float y : {5.f, 15.f, 25.f, 35.f, 50.f}) s.Move(30, y);
  s.Release(30, 50);
  const PixelTexture c = s.Canvas();
  EXPECT_EQ(ChangedIn(c, s.art, 0, 119, 0, 16), 0);
  EXPECT_TRUE(IsRed(c.GetPixel(30, 35)));
  EXPECT_EQ(PainterAccess::SavedElement(*s.painter), 1);  // only the tap took one
}

}  // namespace

// The frame right after the press frame shows the paint on screen, whatever the tool and
// wherever the press's work (lock, snapshot, fill) ran: the brushes paint as the finger moves
// on, the bucket fills at the press.
TEST(PainterInput, EveryToolsPaintIsOnScreenInTheFrameAfterThePress) {
  struct Case {
    const char* name;
    void (*choose)(Painter&);
  };
  const Case cases[] = {
      {"brush", [](Painter& p) { p.BrushButton(true); }},
      {"marker", [](Painter& p) { p.BrushButton(false); }},
      {"pen", [](Painter& p) { p.PenButton(); }},
      {"bucket", [](Painter& p) { p.BucketButton(); }},
      {"glitter", [](Painter& p) { p.GlitterButton(); }},
      {"pattern", [](Painter& p) { p.PatternButton(); }},
      {"animated glitter", [](Painter& p) { p.GlitterAnimButton(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PainterScene s;
    c.choose(*s.painter);
    s.painter->PaintColor = {0.9f, 0.1f, 0.1f, 1};
    s.painter->BrushSize = 8;
    auto shown = [&](float x, float y) {
      const PixelTexture frame = s.h->ReadFrame();
      const Vec2 at = s.WindowOf(x, y);
      return frame.GetPixel(static_cast<int>(at.x), frame.height() - 1 - static_cast<int>(at.y));
    };
    const Color8 paper = shown(41, 40);
    s.Press(40, 40);
    s.Move(43, 40);
    const Color8 next = shown(41, 40);
    EXPECT_GT(std::abs(next.r - paper.r) + std::abs(next.g - paper.g) + std::abs(next.b - paper.b),
              60)
        << "paper " << int(paper.r) << "," << int(paper.g) << "," << int(paper.b);
    s.Release(43, 40);
  }
}

// A press's work runs inside the press frame while the last press's was quick, and the bucket's
// paint is in that very frame; after a press whose work took long, the press frame is shown
// without it and the paint comes in the next frame. Either way the press's snapshot holds the
// canvas before it, and the loop is asked for that next frame at once only when the work ran
// between frames.
TEST(PainterInput, AQuickPressPaintsInItsOwnFrameAfterASlowOneTheNextFrameDoes) {
  struct Case {
    const char* name;
    float lastPressWork;  // seconds
    bool paintInPressFrame;
  };
  const Case cases[] = {{"quick", 0.f, true}, {"after a slow press", 1.f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PainterScene s;
    s.painter->BucketButton();
    s.painter->PaintColor = {0.9f, 0.1f, 0.1f, 1};
    PainterAccess::SetLastPressWork(*s.painter, c.lastPressWork);
    auto shownPainted = [&] {
      const PixelTexture frame = s.h->ReadFrame();
      const Vec2 at = s.WindowOf(41, 40);
      return IsRed(
          frame.GetPixel(static_cast<int>(at.x), frame.height() - 1 - static_cast<int>(at.y)));
    };
    engine::FrameDemand::TakeNow();
    s.Press(40, 40);
    EXPECT_EQ(shownPainted(), c.paintInPressFrame);
    s.h->Step();
    EXPECT_EQ(engine::FrameDemand::TakeNow(), !c.paintInPressFrame);
    EXPECT_TRUE(shownPainted());
    s.Release(40, 40);
    s.painter->Undo();
    EXPECT_TRUE(SamePixels(s.Canvas(), s.art));
  }
}
