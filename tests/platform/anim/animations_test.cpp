// The animation service stepped by a real scene at a fixed 1/60 s: timing, delays, callbacks,
// stopping, destroyed targets, awaiting tasks and shakes.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/anim/animations.h"
#include "platform/anim/shake.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"

using namespace engine;

namespace {
constexpr float kDt = 1.f / 60;

struct Owner : Cloneable<Owner> {};

struct Anim : ::testing::Test {
  void SetUp() override {
    Time::Reset();
    Random::Seed(7);
  }
  void TearDown() override { Time::Reset(); }

  // A float the animations read and write, counting the writes.
  float value = 0;
  int writes = 0;
  std::function<float()> get = [this] { return value; };
  std::function<void(float)> set = [this](float v) {
    value = v;
    ++writes;
  };

  Scene scene;
  void Frames(int n) {
    for (int i = 0; i < n; ++i) scene.Frame(kDt);
  }
};
}  // namespace

TEST_F(Anim, DefaultEaseIsOutQuad) {
  Animations::To<float>(get, set, 10, 1);
  Frames(30);
  EXPECT_NEAR(value, 7.5f, 1e-4f);  // OutQuad(0.5) = 0.75
}

TEST_F(Anim, CompletesOnTheFrameItsDurationIsReached) {
  struct Case {
    float duration;
    int frame;
  };
  for (Case c : {Case{0.3f, 18}, Case{0.4f, 24}, Case{kDt, 1}, Case{1, 60}}) {
    SCOPED_TRACE(c.duration);
    value = 0;
    int calls = 0;
    int64_t calledIn = -1;
    const int64_t base = Time::frameCount;
    ValueAnimation a =
        Animations::To<float>(get, set, 2, c.duration).SetEase(Ease::OutBack).OnComplete([&] {
          ++calls;
          calledIn = Time::frameCount - base;
          EXPECT_EQ(value, 2);  // the final value is written first
        });
    Frames(c.frame - 1);
    EXPECT_FALSE(a.IsComplete());
    EXPECT_TRUE(a.IsActive());
    Frames(1);
    EXPECT_TRUE(a.IsComplete());
    EXPECT_FALSE(a.IsActive());
    Frames(5);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(calledIn, c.frame);
    EXPECT_EQ(value, 2);  // exactly, whatever the curve's float error
  }
}

TEST_F(Anim, ZeroDurationCompletesOnFirstStep) {
  int calls = 0;
  ValueAnimation a = Animations::To<float>(get, set, 5, 0).OnComplete([&] { ++calls; });
  EXPECT_EQ(value, 0);  // nothing happens inside the start call
  Frames(1);
  EXPECT_EQ(value, 5);
  EXPECT_EQ(writes, 1);
  EXPECT_TRUE(a.IsComplete());
  EXPECT_EQ(calls, 1);
}

TEST_F(Anim, DelayEndingMidFrameHandsOverTheRestOfTheFrame) {
  value = 1;
  Animations::To<float>(get, set, 11, 0.1f).SetEase(Ease::Linear).SetDelay(1.5f * kDt);
  Frames(1);
  EXPECT_EQ(writes, 0);
  value = 2;  // the start is read when the delay is over, not when the animation is made
  Frames(1);
  // Half a frame of the 6-frame animation has run: 1/12 of the way from 2 to 11.
  EXPECT_NEAR(value, 2 + 9.f / 12, 1e-4f);
  Frames(5);  // 1.5 frames of delay + 6 of animation end in frame 8
  EXPECT_LT(value, 11);
  Frames(1);
  EXPECT_EQ(value, 11);
}

TEST_F(Anim, DelayedZeroDurationCompletesWhenTheDelayEnds) {
  ValueAnimation a = Animations::To<float>(get, set, 3, 0).SetDelay(0.05f);
  Frames(2);
  EXPECT_FALSE(a.IsComplete());
  Frames(1);  // 3 frames = 0.05 s
  EXPECT_TRUE(a.IsComplete());
  EXPECT_EQ(value, 3);
}

TEST_F(Anim, UnscaledAnimationsIgnoreTimeScale) {
  float other = 0;
  Time::timeScale = 0;
  ValueAnimation scaled = Animations::To<float>(get, set, 1, 0.1f);
  ValueAnimation unscaled =
      Animations::To<float>([&] { return other; }, [&](float v) { other = v; }, 1, 0.1f)
          .SetUnscaled();
  Frames(6);
  EXPECT_TRUE(unscaled.IsComplete());
  EXPECT_EQ(other, 1);
  EXPECT_FALSE(scaled.IsComplete());
  EXPECT_EQ(value, 0);
}

TEST_F(Anim, AnimatesEveryValueType) {
  SceneObject* o = scene.CreateObject("O");
  Vec2 v2{};
  ColorF c = ColorF::Black();
  Animations::LocalMoveTo(o, {4, 8, 0}, 0.1f).SetEase(Ease::Linear);
  Animations::ScaleTo(o, 0.5f, 0.1f);
  Animations::To<Vec2>([&] { return v2; }, [&](Vec2 v) { v2 = v; }, {1, -1}, 0.1f);
  Animations::FromTo<ColorF>([&](ColorF v) { c = v; }, ColorF::Clear(), ColorF::White(), 0.1f)
      .SetEase(Ease::Linear);
  Frames(3);
  EXPECT_NEAR(o->localPosition().x, 2, 1e-4f);
  EXPECT_NEAR(c.a, 0.5f, 1e-4f);  // from the given start, not from the current black
  Frames(3);
  EXPECT_EQ(o->localPosition(), Vec3(4, 8, 0));
  EXPECT_EQ(o->localScale(), Vec3(0.5f, 0.5f, 0.5f));
  EXPECT_EQ(v2, Vec2(1, -1));
  EXPECT_EQ(c, ColorF::White());
}

TEST_F(Anim, StopAllLeavesValuesAndCallsNothing) {
  float other = 0;
  int calls = 0;
  ValueAnimation a = Animations::To<float>(get, set, 1, 0.5f).OnComplete([&] { ++calls; });
  ValueAnimation b =
      Animations::To<float>([&] { return other; }, [&](float v) { other = v; }, 1, 0.5f)
          .SetDelay(1)
          .OnComplete([&] { ++calls; });
  Frames(10);
  const float held = value;
  Animations::StopAll();
  EXPECT_EQ(Animations::activeCount(), 0u);
  Frames(120);
  EXPECT_EQ(value, held);
  EXPECT_EQ(other, 0);
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(a.IsComplete());
  EXPECT_FALSE(a.IsActive());
  EXPECT_FALSE(b.IsActive());
}

TEST_F(Anim, StopOneLeavesTheOthersRunning) {
  float other = 0;
  ValueAnimation a = Animations::To<float>(get, set, 1, 0.1f);
  ValueAnimation b =
      Animations::To<float>([&] { return other; }, [&](float v) { other = v; }, 1, 0.1f);
  Frames(2);
  a.Stop();
  const float held = value;
  Frames(10);
  EXPECT_EQ(value, held);
  EXPECT_TRUE(b.IsComplete());
  EXPECT_EQ(other, 1);
}

TEST_F(Anim, CallbacksMayStartAndStopAnimations) {
  float b = 0, c = 0;
  ValueAnimation second, third;
  int64_t thirdFirstWrite = 0;
  // The first completes in frame 1 and stops the second, which comes later in the same pass,
  // and starts a third, which waits for the next frame.
  Animations::To<float>(get, set, 1, 0).OnComplete([&] {
    second.Stop();
    third = Animations::To<float>([&] { return c; },
                                  [&](float v) {
                                    c = v;
                                    if (!thirdFirstWrite) thirdFirstWrite = Time::frameCount;
                                  },
                                  1, 0);
  });
  second = Animations::To<float>([&] { return b; }, [&](float v) { b = v; }, 1, 0);
  Frames(1);
  EXPECT_EQ(b, 0);
  EXPECT_FALSE(second.IsActive());
  EXPECT_TRUE(third.IsActive());
  Frames(1);
  EXPECT_EQ(thirdFirstWrite, 2);
  EXPECT_TRUE(third.IsComplete());

  // A callback that stops everything, itself included.
  int calls = 0;
  Animations::To<float>(get, set, 2, 0).OnComplete([&] { Animations::StopAll(); });
  ValueAnimation later = Animations::To<float>(get, set, 3, 0).OnComplete([&] { ++calls; });
  Frames(2);
  EXPECT_EQ(value, 2);
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(later.IsActive());
}

TEST_F(Anim, DestroyedTargetEndsQuietly) {
  SceneObject* o = scene.CreateObject("Target");
  int calls = 0;
  ValueAnimation scale = Animations::ScaleTo(o, 3, 0.5f).OnComplete([&] { ++calls; });
  ValueAnimation shake = Animations::ShakeScale(o, 0.5f, 0.4f).OnComplete([&] { ++calls; });
  ValueAnimation generic = Animations::To<float>(get, set, 1, 0.5f, o).OnComplete([&] { ++calls; });
  Frames(5);
  const int writesBefore = writes;
  scene.Destroy(o);  // gone at the end of the next frame
  Frames(1);
  const int writesAfterLastFrame = writes;
  EXPECT_EQ(writesAfterLastFrame, writesBefore + 1);  // still alive through that frame's phase
  Frames(60);  // ASan would catch a write into the freed object
  EXPECT_EQ(writes, writesAfterLastFrame);
  EXPECT_EQ(calls, 0);
  for (const ValueAnimation& a : {scale, shake, generic}) {
    EXPECT_FALSE(a.IsActive());
    EXPECT_FALSE(a.IsComplete());
  }
}

TEST_F(Anim, HandlesStaySafeAfterTheEnd) {
  ValueAnimation empty;
  EXPECT_FALSE(empty);
  EXPECT_FALSE(empty.IsActive());
  empty.SetEase(Ease::InBack).SetDelay(1).OnComplete([] {}).Stop();

  int calls = 0;
  ValueAnimation a = Animations::To<float>(get, set, 1, 0).OnComplete([&] { ++calls; });
  Frames(1);
  a.Stop();  // already complete: stays complete
  a.OnComplete([&] { calls += 10; }).SetDelay(5);
  Frames(2);
  EXPECT_TRUE(a.IsComplete());
  EXPECT_EQ(calls, 1);

  // Bad input: a safe default, never a crash.
  EXPECT_FALSE(Animations::ScaleTo(nullptr, 1, 1));
  EXPECT_FALSE(Animations::ShakeScale(nullptr, 1, 1));
  EXPECT_FALSE(Animations::To<float>(nullptr, set, 1, 1));
  ValueAnimation nan = Animations::To<float>(get, set, 4, std::nanf("")).SetDelay(-1);
  Frames(1);
  EXPECT_TRUE(nan.IsComplete());
  EXPECT_EQ(value, 4);
}

TEST_F(Anim, ASetterThatThrowsEndsOnlyItsAnimation) {
  LogCapture log;
  SetLogEcho(false);
  int calls = 0;
  ValueAnimation bad = Animations::To<float>(
                           get, [](float) { throw std::runtime_error("boom"); }, 1, 0.1f)
                           .OnComplete([&] { ++calls; });
  ValueAnimation good = Animations::To<float>(get, set, 1, 0.1f);
  Frames(6);
  SetLogEcho(true);
  EXPECT_TRUE(log.Contains("Animation ended by an error: boom"));
  EXPECT_FALSE(bad.IsActive());
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(good.IsComplete());
}

TEST_F(Anim, TaskAwaitingAnAnimationResumesTheFrameAfterItEnds) {
  SceneObject* o = scene.CreateObject("Owner");
  Owner& owner = o->AddComponent<Owner>();
  scene.Begin();
  std::vector<std::string> log;
  owner.StartTask([](Anim* t, std::vector<std::string>* log) -> FrameTask {
    ValueAnimation a = Animations::To<float>(t->get, t->set, 1, 0.1f);  // completes in frame 6
    co_await a;
    log->push_back("completed@" + std::to_string(Time::frameCount));
    co_await a;  // already over: at once
    co_await ValueAnimation{};
    log->push_back("again@" + std::to_string(Time::frameCount));
    // Stopped while awaited: it never completes, yet its waiter must not hang.
    ValueAnimation running = Animations::To<float>(t->get, t->set, 2, 10);
    co_await running;
    log->push_back("stopped@" + std::to_string(Time::frameCount));
  }(this, &log));
  Frames(10);
  Animations::StopAll();  // between frames 10 and 11
  Frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"completed@7", "again@7", "stopped@11"}));
}

TEST_F(Anim, ScaleShakeEndsAtRestAndStaysWithinStrength) {
  SceneObject* o = scene.CreateObject("Button");
  o->SetLocalScale({1, 2, 1});
  const Vec3 rest = o->localScale();
  const float strength = 0.4f;
  int calls = 0;
  ValueAnimation a = Animations::ShakeScale(o, 0.3f, strength).OnComplete([&] { ++calls; });
  float moved = 0, firstHalf = 0, lastQuarter = 0;
  for (int f = 1; f <= 18; ++f) {
    scene.Frame(kDt);
    const Vec3 d = o->localScale() - rest;
    EXPECT_LE(std::abs(d.x), strength + 1e-5f);
    EXPECT_LE(std::abs(d.y), strength + 1e-5f);
    EXPECT_LE(std::abs(d.z), strength + 1e-5f);
    moved = std::max(moved, d.Length());
    if (f <= 9) firstHalf = std::max(firstHalf, d.Length());
    if (f >= 14) lastQuarter = std::max(lastQuarter, d.Length());
  }
  EXPECT_TRUE(a.IsComplete());
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(o->localScale(), rest);  // exactly at rest, no residue
  EXPECT_GT(moved, strength * 0.3f);
  EXPECT_LT(lastQuarter, firstHalf);  // fades out
}

TEST_F(Anim, DelayedShakeShakesAroundTheValueFoundWhenItStarts) {
  SceneObject* o = scene.CreateObject("Tile");
  Animations::ShakeScale(o, 0.3f, 0.4f).SetDelay(0.7f);
  Frames(41);
  EXPECT_EQ(o->localScale(), Vec3(1, 1, 1));  // still waiting (0.7 s = 42 frames)
  o->SetLocalScale({2, 2, 2});
  Frames(19);
  EXPECT_EQ(o->localScale(), Vec3(2, 2, 2));
}

TEST_F(Anim, ShakePathsStartAndEndAtRest) {
  for (bool fade : {true, false}) {
    const auto offsets = ShakeOffsets({0.4f, 0.2f, 0}, 10, 90, fade);
    ASSERT_EQ(offsets.size(), 11u);
    EXPECT_EQ(offsets.front(), Vec3());
    EXPECT_EQ(offsets.back(), Vec3());
    for (const Vec3& v : offsets) {
      EXPECT_LE(std::abs(v.x), 0.4f + 1e-6f);
      EXPECT_LE(std::abs(v.y), 0.2f + 1e-6f);
      EXPECT_EQ(v.z, 0);
    }
    EXPECT_EQ(ShakeOffsetAt(offsets, 1), Vec3());
    EXPECT_EQ(ShakeOffsetAt(offsets, 0.1f), offsets[1]);
  }
  // No randomness: straight back and forth, every turn a full reversal.
  const auto line = ShakeOffsets({1, 1, 1}, 6, 0, false);
  for (size_t k = 2; k + 1 < line.size(); ++k)
    EXPECT_NEAR(Vec3::Dot(line[k], line[k - 1]), -1, 1e-4f) << k;
  // Degenerate settings still give a path that ends at rest.
  const auto odd = ShakeOffsets({std::nanf(""), 1, 1}, -3, std::nanf(""), true);
  ASSERT_EQ(odd.size(), 3u);
  EXPECT_EQ(odd[1].x, 0);
  EXPECT_EQ(odd.back(), Vec3());
}

TEST(AnimScenes, DestroyingTheSceneDropsItsAnimations) {
  Time::Reset();
  auto written = std::make_shared<int>(0);
  {
    Scene first;
    Animations::To<float>([] { return 0.f; }, [written](float) { ++*written; }, 1, 1);
    first.Frame(kDt);
    EXPECT_EQ(*written, 1);
  }
  EXPECT_EQ(Animations::activeCount(), 0u);
  Scene second;  // often at the same address as the first
  float v = 0;
  ValueAnimation a = Animations::To<float>([&] { return v; }, [&](float x) { v = x; }, 1, 0);
  second.Frame(kDt);
  EXPECT_EQ(*written, 1);
  EXPECT_TRUE(a.IsComplete());  // the new scene steps the service
}
