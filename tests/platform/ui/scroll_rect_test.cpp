// Scroll view motion: the pure inertia functions, coasting after a flick with notifications,
// clamped and elastic ends, normalized positions and a content swapped at run time.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/ui/graphic.h"
#include "platform/ui/scroll_rect.h"
#include "tests/platform/ui/ui_fixture.h"

using namespace engine;
using engine::test::kFrame;
using engine::test::UiScene;

TEST(ScrollPhysics, VelocityDecelerationAndEnds) {
  // Steady motion of 10 units per 1/100 s is 1000 units per second; old samples are ignored.
  std::vector<scroll::Sample> s{{0.0, -500}, {0.50, 0}, {0.51, 10}, {0.52, 20}, {0.53, 30}};
  EXPECT_NEAR(scroll::VelocityFromSamples(s), 1000, 1e-2);
  EXPECT_EQ(scroll::VelocityFromSamples(std::span(s).first(1)), 0);
  std::vector<scroll::Sample> still{{1.0, 5}, {1.0, 5}};
  EXPECT_EQ(scroll::VelocityFromSamples(still), 0);

  // A rate of 0.135 keeps 13.5 % per second, whatever the frame length.
  float a = 1000, b = 1000;
  for (int i = 0; i < 60; ++i) a = scroll::Decelerate(a, 0.135f, kFrame);
  for (int i = 0; i < 10; ++i) b = scroll::Decelerate(b, 0.135f, 0.1f);
  EXPECT_NEAR(a, 135, 0.5);
  EXPECT_NEAR(b, 135, 0.5);
  EXPECT_EQ(scroll::Decelerate(0.9f, 0.135f, kFrame), 0);  // slow enough stops

  // Rubber band: grows with the pull but never reaches the view's size.
  EXPECT_EQ(scroll::RubberDelta(0, 500), 0);
  EXPECT_LT(scroll::RubberDelta(100, 500), 100);
  EXPECT_LT(scroll::RubberDelta(100000, 500), 500);
  EXPECT_EQ(scroll::RubberDelta(-100, 500), -scroll::RubberDelta(100, 500));

  struct Case {
    float cMin, cMax, vMin, vMax, pivot, offset;
  };
  for (Case c : {Case{0, 1000, 0, 300, 0, 0},       // covers the view
                 Case{50, 1050, 0, 300, 0, -50},    // pulled past the left end
                 Case{-900, 100, 0, 300, 0, 200},   // pulled past the right end
                 Case{20, 120, 0, 300, 0, -20},     // short content rests at its pivot side
                 Case{20, 120, 0, 300, 1, 180}}) {  // ... the right side with pivot 1
    EXPECT_NEAR(scroll::BoundsOffset(c.cMin, c.cMax, c.vMin, c.vMax, c.pivot), c.offset, 1e-4);
  }
}

namespace {
// A 400 x 200 view in the middle of a 1000 x 1000 screen with 2000 units of content, whose
// left edge starts at the view's left edge.
struct Strip {
  explicit Strip(ScrollRect::MovementType type) {
    view = &ui.Rect("View", {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {400, 200});
    view->object().AddComponent<Image>();
    scroll = &view->object().AddComponent<ScrollRect>();
    content = &ui.Rect("Content", {0, 0}, {0, 1}, {}, {2000, 0}, &view->object(), {0, 0.5f});
    scroll->content = content;
    scroll->vertical = false;
    scroll->movementType = type;
    scroll->onValueChanged.AddListener([this](Vec2 p) { positions.push_back(p.x); });
    ui.Frames();
  }
  UiScene ui{1000, 1000, 1000};
  RectTransform* view;
  RectTransform* content;
  ScrollRect* scroll;
  std::vector<float> positions;
};
}  // namespace

TEST(ScrollRect, FlickCoastsDeceleratesAndNotifies) {
  Strip s(ScrollRect::MovementType::Clamped);
  s.ui.Drag({690, 500}, {390, 500}, 6, /*release=*/false);  // 50 px per frame to the left
  EXPECT_NEAR(s.content->anchoredPosition().x, -300, 1e-3);
  const float v0 = s.scroll->velocity().x;
  EXPECT_NEAR(v0, -3000, 1);  // 50 px per 1/60 s
  Input::QueueUp(1, {390, 500});
  s.ui.Frames();
  const float released = s.content->anchoredPosition().x;
  EXPECT_LT(released, -300);  // the release frame already coasts

  s.positions.clear();
  float last = released, lastSpeed = std::fabs(v0);
  for (int i = 0; i < 30; ++i) {
    s.ui.Frames();
    const float x = s.content->anchoredPosition().x;
    EXPECT_LT(x, last);  // keeps moving the same way
    EXPECT_LT(std::fabs(s.scroll->velocity().x), lastSpeed);
    last = x;
    lastSpeed = std::fabs(s.scroll->velocity().x);
  }
  EXPECT_EQ(s.positions.size(), 30u);  // one notification per frame of movement
  EXPECT_GT(s.positions.back(), s.positions.front());

  // Velocity is settable: zero stops the coasting and the notifications.
  s.scroll->SetVelocity({});
  s.ui.Frames();
  s.positions.clear();
  s.ui.Frames(3);
  EXPECT_TRUE(s.positions.empty());
}

TEST(ScrollRect, ClampedAndElasticEnds) {
  {
    Strip s(ScrollRect::MovementType::Clamped);
    s.ui.Drag({500, 500}, {900, 500}, 4);  // pulls right, past the left end
    EXPECT_EQ(s.content->anchoredPosition().x, 0);
    s.ui.Drag({690, 500}, {-900, 500}, 6);  // far past the right end
    s.ui.Frames(120);
    EXPECT_NEAR(s.content->anchoredPosition().x, -1600, 1e-2);  // 2000 - 400
    EXPECT_NEAR(s.scroll->normalizedPosition().x, 1, 1e-4);
  }
  {
    Strip s(ScrollRect::MovementType::Elastic);
    s.ui.Drag({500, 500}, {800, 500}, 3, /*release=*/false);
    const float stretched = s.content->anchoredPosition().x;
    EXPECT_GT(stretched, 0);
    EXPECT_LT(stretched, 300);  // follows the finger less than one to one
    Input::QueueUp(1, {800, 500});
    s.ui.Frames(60);  // springs back in about the elasticity time
    EXPECT_NEAR(s.content->anchoredPosition().x, 0, 0.5);
    EXPECT_EQ(s.scroll->velocity().x, 0);
  }
}

TEST(ScrollRect, NormalizedPositionAndContentSwap) {
  Strip s(ScrollRect::MovementType::Unrestricted);
  s.scroll->SetHorizontalNormalizedPosition(0.5f);
  EXPECT_NEAR(s.content->anchoredPosition().x, -800, 1e-3);
  EXPECT_NEAR(s.scroll->normalizedPosition().x, 0.5f, 1e-5);
  s.ui.Frames();
  ASSERT_FALSE(s.positions.empty());
  EXPECT_NEAR(s.positions.back(), 0.5f, 1e-5);

  // A second content, swapped in: the view now scrolls that one.
  RectTransform& other =
      s.ui.Rect("Other", {0, 0}, {0, 1}, {}, {800, 0}, &s.view->object(), {0, 0.5f});
  s.scroll->content = &other;
  s.scroll->SetHorizontalNormalizedPosition(1);
  EXPECT_NEAR(other.anchoredPosition().x, -400, 1e-3);
  EXPECT_NEAR(s.content->anchoredPosition().x, -800, 1e-3);
  s.ui.Drag({600, 500}, {500, 500}, 2, /*release=*/false);
  EXPECT_NEAR(other.anchoredPosition().x, -500, 1e-3);
  Input::QueueUp(1, {500, 500});
  s.ui.Frames();
  s.scroll->content = nullptr;  // no content: nothing moves, nothing breaks
  s.ui.Drag({600, 500}, {500, 500}, 2);
  EXPECT_EQ(s.scroll->normalizedPosition(), (Vec2{}));
}
