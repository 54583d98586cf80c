// The demo scene end to end: a drag through the SDL path shows up as ink on the frame.
#include "tests/platform/sdl/demo_scene.h"

#include <gtest/gtest.h>

#include "platform/core/color.h"
#include "tests/harness/harness.h"

namespace engine {
namespace {

bool IsWhite(Color8 c) {
  return c.r > 240 && c.g > 240 && c.b > 240;
}

TEST(DemoScene, DragDrawsInkOnTheSheet) {
  harness::Harness h([](Scene& s) { BuildDemoScene(s); },
                     {.windowWidth = 200, .windowHeight = 300});
  h.Step(2);
  // The sheet is the middle 180 x 180; outside it is the clear colour.
  EXPECT_TRUE(IsWhite(h.FramePixel(100, 150)));
  EXPECT_EQ(h.FramePixel(2, 2), ColorF(0.96f, 0.96f, 0.96f).ToColor8());

  // Across the sheet, from the top-left of the window.
  h.Drag({30, 150}, {170, 150}, 8);
  h.Step();
  int inked = 0;
  for (int x = 40; x <= 160; x += 10)
    if (!IsWhite(h.FramePixel(x, 149))) ++inked;
  EXPECT_EQ(inked, 13);
  EXPECT_TRUE(IsWhite(h.FramePixel(100, 200)));  // away from the stroke
  EXPECT_EQ(h.Field("Sheet", "DemoSheet", "strokes"), 1);

  ASSERT_TRUE(h.Run("tap-object Sheet").ok);
  EXPECT_EQ(h.Field("Sheet", "DemoSheet", "strokes"), 2);
}

}  // namespace
}  // namespace engine
