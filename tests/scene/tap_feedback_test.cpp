// The sparkle after a press says the press painted: in the whole game, a press that painted
// nothing (a bucket tap or a stroke on an outline without TouchHelp) plays no draw effect,
// and one that painted plays it, in either edition's way of helping presses on outlines.
#include <gtest/gtest.h>

#include <string>

#include "tests/scene/extras_session.h"

using engine::PixelTexture;
using engine::Vec2;
using extras_test::Dark;
using extras_test::Light;
using extras_test::Session;

namespace {

// A row walk from the middle of the picture: a light pixel 30 px clear of the outline it meets
// going right, and that outline's first dark pixel (next to paper, within help's reach).
struct Spots {
  Vec2 inside, outline;
};
Spots FindSpots(const PixelTexture& art) {
  for (int y = art.height() / 2; y < art.height() - 40; y += 7)
    for (int x = art.width() / 4; x < art.width() - 60; ++x) {
      if (!Light(art.GetPixel(x, y))) continue;
      int ink = x + 1;
      while (ink < art.width() && !Dark(art.GetPixel(ink, y))) ++ink;
      if (ink - x < 30 || ink >= art.width() - 40 || ink - x > 200) continue;
      return {{float(ink - 30), float(y)}, {float(ink), float(y)}};
    }
  ADD_FAILURE() << "no outline found on the line art";
  return {};
}

TEST(TapFeedback, OnlyAPressThatPaintedSparkles) {
  struct Case {
    const char* what;
    bool touchHelp, bucket, onOutline, sparkles;
    bool oneFrame = false;  // the finger lifts in the frame it landed in
  };
  const Case cases[] = {
      {"bucket tap on an outline, no help", false, true, true, false},
      {"bucket tap inside a region, no help", false, true, false, true},
      {"brush stroke starting on an outline, no help", false, false, true, false},
      {"brush stroke inside a region", false, false, false, true},
      {"bucket tap on an outline, helped to the region beside it", true, true, true, true},
      {"bucket tap inside a region, with help", true, true, false, true},
      {"bucket tap inside a region, down and up in one frame", false, true, false, true, true},
      {"bucket tap on an outline, down and up in one frame", false, true, true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Session s([&](GameConfig& g) { g.edition.TouchHelp = c.touchHelp; });
    ASSERT_NE(s.painter, nullptr);
    const Spots spots = FindSpots(s.art());
    const Vec2 at = c.onOutline ? spots.outline : spots.inside;
    if (c.bucket) s.Script("tap-object BucketButton\nframes 2");
    ASSERT_EQ(s.h->Find("DrawEffect"), nullptr) << "a sparkle before the press";
    const PixelTexture before = s.Canvas();
    if (c.oneFrame) {
      s.h->Queue(engine::PointerAction::Down, s.WindowOf(at.x, at.y));
      s.h->Queue(engine::PointerAction::Up, s.WindowOf(at.x, at.y));
      s.h->Step();
    } else if (c.bucket) {
      s.Script("tap " + s.At(at.x, at.y));
    } else {
      s.Script("drag " + s.At(at.x, at.y) + " " + s.At(at.x - 12, at.y) + " 4");
    }
    s.h->Step(2);
    const bool painted = painter_test::CountDifferences(s.Canvas(), before) > 0;
    EXPECT_EQ(painted, c.sparkles) << "the press was meant to paint exactly when it sparkles";
    EXPECT_EQ(s.h->Find("DrawEffect") != nullptr, c.sparkles);
  }
}

}  // namespace
