// A button that acts only when held: the finger held for a second fires it once, sooner it
// does nothing but wiggle, a drag off it abandons, and its ring shows how far the hold came.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "painter/hold_to_confirm.h"
#include "platform/core/frame_demand.h"
#include "platform/core/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "tests/painter/painter_fixture.h"

using engine::Vec2;
using namespace painter_test;

namespace {

// The fixture's control made a held button, its ring a child.
struct HeldButton {
  PainterScene s;
  engine::Button* button = nullptr;
  HoldToConfirm* hold = nullptr;
  engine::RectTransform* rect = nullptr;
  int fired = 0, clicked = 0;

  HeldButton() {
    button = &s.button->AddComponent<engine::Button>();
    button->onClick.AddListener([this] { ++clicked; });
    hold = &s.button->AddComponent<HoldToConfirm>();
    hold->button = button;
    engine::SceneObject* ring = s.h->scene().CreateObject("Ring", s.button);
    ring->AddComponent<engine::RectTransform>().Place({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    hold->ring = &ring->AddComponent<HoldRing>();
    ring->SetActive(false);
    hold->onHeld.AddListener([this] { ++fired; });
    rect = s.button->GetComponent<engine::RectTransform>();
  }
  Vec2 Centre() const {
    const auto c = rect->GetWorldCorners();
    return s.h->ToWindow({(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2});
  }
  void Press() { s.h->Press(Centre().x, Centre().y); }
  void Release() { s.h->Release(Centre().x, Centre().y); }
  bool RingShown() const { return hold->ring->object().activeInHierarchy(); }
};

TEST(HoldToConfirm, HeldASecondItFiresOnceAndTheRingFillsMeanwhile) {
  HeldButton b;
  b.Press();  // the press's frame starts the hold
  EXPECT_TRUE(b.RingShown());
  EXPECT_FLOAT_EQ(b.hold->ring->fill, 0);
  b.s.h->Step(30);
  EXPECT_NEAR(b.hold->ring->fill, 0.5f, 0.01f);
  engine::FrameDemand::Take();
  b.s.h->Step();
  EXPECT_TRUE(engine::FrameDemand::Take()) << "a hold in progress asks for the next frame";
  b.s.h->Step(28);  // 59 frames after the press
  EXPECT_EQ(b.fired, 0);
  b.s.h->Step();
  EXPECT_EQ(b.fired, 1) << "the 60th frame after the press at 1/60 s";
  EXPECT_FLOAT_EQ(b.hold->ring->fill, 1);
  b.s.h->Step(120);  // still held: no second firing, the ring stays full
  EXPECT_EQ(b.fired, 1);
  EXPECT_FLOAT_EQ(b.hold->ring->fill, 1);
  b.Release();
  EXPECT_EQ(b.fired, 1);
  EXPECT_FALSE(b.RingShown());
  EXPECT_FLOAT_EQ(b.hold->progress(), 0);
}

// Lifted before the second is up: nothing fires, the button wiggles sideways and comes back to
// exactly where it was; a new press stops a wiggle in its place, and the hold starts again.
TEST(HoldToConfirm, LiftedTooSoonItOnlyWigglesAndTheNextHoldStartsAfresh) {
  HeldButton b;
  const Vec2 rest = b.rect->anchoredPosition();
  b.Press();
  b.s.h->Step(40);
  b.Release();
  EXPECT_EQ(b.fired, 0);
  EXPECT_FALSE(b.RingShown());
  float furthest = 0;
  for (int i = 0; i < 10; ++i) {
    b.s.h->Step();
    furthest = std::max(furthest, std::abs(b.rect->anchoredPosition().x - rest.x));
    EXPECT_EQ(b.rect->anchoredPosition().y, rest.y);
  }
  EXPECT_GT(furthest, 2) << "the wiggle shows";
  b.Press();  // mid-wiggle
  EXPECT_EQ(b.rect->anchoredPosition().x, rest.x);
  b.s.h->Step(40);
  EXPECT_EQ(b.fired, 0) << "the earlier 40 frames do not count";
  b.s.h->Step(20);
  EXPECT_EQ(b.fired, 1);
  b.Release();
  b.s.h->Step(60);
  EXPECT_EQ(b.rect->anchoredPosition().x, rest.x) << "a full hold does not wiggle";

  b.Press();
  b.Release();
  b.s.h->Step(60);
  EXPECT_EQ(b.fired, 1);
  EXPECT_EQ(b.rect->anchoredPosition().x, rest.x) << "the wiggle ends where it began";
}

// A finger that slides off the button (and back), or a button that does not react, holds
// nothing.
TEST(HoldToConfirm, ASlideOffTheButtonOrAButtonThatDoesNotReactNeverFires) {
  {
    HeldButton b;
    const Vec2 on = b.Centre();
    b.Press();
    b.s.h->Step(10);
    b.s.h->Move(on.x + 40, on.y + 60);
    b.s.h->Step(30);
    EXPECT_FALSE(b.RingShown());
    b.s.h->Move(on.x, on.y);
    b.s.h->Step(120);
    EXPECT_EQ(b.fired, 0);
    EXPECT_FALSE(b.RingShown());
    b.Release();
    EXPECT_EQ(b.clicked, 1) << "the button's own click is left as it was";
  }
  {
    HeldButton b;
    b.button->interactable = false;
    b.Press();
    b.s.h->Step(120);
    EXPECT_EQ(b.fired, 0);
    EXPECT_FALSE(b.RingShown());
  }
}

}  // namespace
