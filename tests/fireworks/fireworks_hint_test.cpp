// The fireworks hint in the whole game: the fireworks screen opened from home as a child does,
// with the edition's FireworksHint switch on or off, then no finger on the sky for a while.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "fireworks/fireworks_hint.h"
#include "fireworks/fireworks_manager.h"
#include "fireworks/line.h"
#include "platform/core/frame_demand.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/gfx/line_renderer.h"
#include "platform/gfx/sprite.h"
#include "platform/sdl/app.h"
#include "platform/sdl/sdl_platform.h"
#include "platform/services/ads/simulated_ad_network.h"
#include "platform/store/settings_store.h"
#include "scene/game_setup.h"
#include "tests/harness/harness.h"

using engine::FrameDemand;
using engine::ObjectHandle;
using engine::SceneObject;

namespace {

class FireworksHintGame : public ::testing::Test {
protected:
  std::unique_ptr<SceneAssets> assets;
  std::unique_ptr<harness::Harness> h;
  SceneObject* canvas = nullptr;

  void Open(bool hint) {
    engine::ads::ResetAds();
    GameStart start{COLORBOOK_BINARY_DIR "/assets", {}, {}};
    ConfigResult config = LoadStartConfig(start);
    ASSERT_TRUE(config.config) << config.error;
    config.config->edition.FireworksHint = hint;
    h = std::make_unique<harness::Harness>([&](engine::Scene& s) {
      engine::SettingsStore::Current().SetInt("PersonalizeAds", 1);
      assets = StartGame(s, start, std::move(*config.config));
    });
    Script("wait 2\ntap-object FireWorksButton\nwait 3\nexpect-active FireWorksPanel");
    canvas = h->Find("FireWorks");
    ASSERT_NE(canvas, nullptr);
  }
  void Script(const std::string& lines) {
    const engine::ScriptResult r = h->Run(lines);
    ASSERT_TRUE(r.ok) << r.message;
  }
  SceneObject* Finger() const {
    for (SceneObject* c : canvas->children())
      if (!c->destroyPending() && c->name() == "FireworksHintFinger") return c;
    return nullptr;
  }
  std::vector<SceneObject*> Lines() const {
    std::vector<SceneObject*> out;
    for (SceneObject* c : canvas->children())
      if (!c->destroyPending() && c->name() == "Fire line ") out.push_back(c);
    return out;
  }
  // Frames until the hand shows (at most `seconds` of frame time); the frame time it took.
  std::optional<double> SecondsUntilFinger(double seconds) {
    const double from = engine::Time::unscaledTime;
    while (engine::Time::unscaledTime - from < seconds) {
      h->Step();
      if (Finger()) return engine::Time::unscaledTime - from;
    }
    return std::nullopt;
  }
};

TEST_F(FireworksHintGame, OffNothingAppearsHowLongTheSkyStaysQuiet) {
  Open(false);
  EXPECT_EQ(canvas->GetComponent<FireworksHint>(), nullptr);
  FrameDemand::TakeWake();
  EXPECT_FALSE(SecondsUntilFinger(10));
  EXPECT_TRUE(Lines().empty());
  EXPECT_FALSE(FrameDemand::TakeWake()) << "nothing waits to wake the loop";
}

// Three quiet seconds after the screen opens the hand presses, draws a dotted line as a finger
// does, lifts, and the line's smaller rocket flies; three seconds after that it comes again.
TEST_F(FireworksHintGame, OnAfterThreeQuietSecondsTheHandDrawsALineThatLaunchesASmallRocket) {
  Open(true);
  auto* hint = canvas->GetComponent<FireworksHint>();
  ASSERT_NE(hint, nullptr);
  // Opening the screen took some of the wait already (the fade in).
  const std::optional<double> first = SecondsUntilFinger(4);
  ASSERT_TRUE(first) << "no hand after 4 s";
  ObjectHandle finger(Finger());
  EXPECT_LT(finger->GetComponent<engine::SpriteRenderer>()->color.a, 1.f) << "a ghost";

  // The press: one line, drawn by the hand's fingertip.
  ObjectHandle line;
  for (int i = 0; i < 60 && !line; ++i) {
    h->Step();
    if (!Lines().empty()) line = Lines()[0];
  }
  ASSERT_TRUE(line);
  auto* renderer = line->GetComponent<engine::LineRenderer>();
  EXPECT_TRUE(renderer->tileTexture) << "dotted";
  EXPECT_LT(renderer->startWidth, canvas->GetComponent<FireworksManager>()->Size);
  h->Step(20);
  ASSERT_TRUE(finger);
  // Points are kept a minimum spacing apart: the last one is at most that far behind the tip.
  EXPECT_LT(engine::Vec3::Distance(finger->position(), line->GetComponent<Line>()->points->back()),
            1.5f * Line::kMinimumSpacing)
      << "the line ends under the fingertip";

  // The lift launches a rocket smaller than a finger's; the hand goes soon after.
  ObjectHandle rocket;
  for (int i = 0; i < 120 && !rocket; ++i) {
    h->Step();
    if (line && line->childCount() > 0) rocket = line->child(0);
  }
  ASSERT_TRUE(rocket) << "no rocket launched";
  EXPECT_EQ(rocket->name(), "Mecha");
  EXPECT_LT(rocket->localScale().x, 1.f);
  h->Step(30);
  EXPECT_FALSE(finger);

  // The rocket bursts and the sky clears; the next showing waits three more quiet seconds.
  const std::optional<double> again = SecondsUntilFinger(5);
  ASSERT_TRUE(again);
  EXPECT_GT(*again, 2.5);
  EXPECT_LT(*again, 3.1);
}

// A touch takes the hand and its unfinished line away at once; the child's own line stays,
// and the next showing comes three seconds after the finger lifts.
TEST_F(FireworksHintGame, ATouchStopsTheHandAtOnceAndStartsTheWaitAgain) {
  Open(true);
  ASSERT_TRUE(SecondsUntilFinger(4));
  h->Step(40);  // the hand is drawing
  ASSERT_EQ(Lines().size(), 1u);
  ObjectHandle finger(Finger()), hintLine(Lines()[0]);
  h->Press(270, 700);
  // Gone from the very frame of the touch, not only at its end.
  EXPECT_TRUE(!finger || (finger->destroyPending() && !finger->activeSelf()));
  EXPECT_TRUE(!hintLine || (hintLine->destroyPending() && !hintLine->activeSelf()));
  ASSERT_EQ(Lines().size(), 1u);
  EXPECT_NE(Lines()[0], hintLine.get());
  h->Move(300, 650);
  h->Release(300, 650);
  EXPECT_FALSE(finger);
  const std::optional<double> again = SecondsUntilFinger(5);
  ASSERT_TRUE(again);
  EXPECT_GT(*again, 2.9);
  EXPECT_LT(*again, 3.1);
}

// In real time the wait draws no frame: the loop idles and wakes when the hand is due.
TEST_F(FireworksHintGame, TheWaitDrawsNoFramesTheLoopWakesForTheHand) {
  Open(true);
  auto* hint = canvas->GetComponent<FireworksHint>();
  hint->IdleSeconds = 100;
  h->Tap(270, 480);  // a burst, then nothing moves
  h->Step(240);
  ASSERT_EQ(Finger(), nullptr);
  // Due one real second from now.
  hint->IdleSeconds = 5;
  FrameDemand::Take();
  FrameDemand::TakeWake();
  h->Step();
  EXPECT_FALSE(FrameDemand::Take()) << "the wait asks for frames";
  const std::optional<double> wake = FrameDemand::TakeWake();
  ASSERT_TRUE(wake) << "the wait asks for no wake-up";

  engine::App app(h->platform(), h->scene(), std::nullopt);
  const int64_t start = h->scene().frameCount();
  int turns = 0;
  for (; turns < 100 && !Finger(); ++turns) app.RunOnce();
  ASSERT_NE(Finger(), nullptr) << "the loop never woke for the hand";
  EXPECT_GE(engine::Time::realtimeSinceStartup, *wake);
  EXPECT_EQ(h->scene().frameCount() - start, 3)
      << "two quiet frames, then none until the one that shows the hand";
}

}  // namespace
