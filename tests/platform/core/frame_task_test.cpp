// On which frame each kind of FrameTask wait resumes, and how tasks end with their object.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/scene.h"
#include "platform/core/time.h"

using namespace engine;

namespace {
// Each case starts coroutines on a component, steps the scene by this fixed time and compares a
// log of what ran with the expected order. Most entries carry the frame number, so a wait that
// resumes a frame early or late shows up as a different string. The coroutines get their state as
// parameters, which are kept in the coroutine itself. Captures would live in the temporary lambda,
// which is gone by the first resume.
constexpr float kDt = 1.f / 60;

struct Owner : Cloneable<Owner> {};

struct Tasks : ::testing::Test {
  void SetUp() override { Time::Reset(); }
  // The order of these members matters: obj is created from scene, and owner from obj.
  Scene scene;
  SceneObject* obj = scene.CreateObject("Owner");
  Owner& owner = obj->AddComponent<Owner>();
  std::vector<std::string> log;

  void Mark(const std::string& what) {
    // SetUp resets the clock, so the stamp counts frames from the start of this test.
    log.push_back(what + "@" + std::to_string(Time::frameCount));
  }
};
}  // namespace

TEST_F(Tasks, FirstStepRunsInsideTheStartingCall) {
  scene.Begin();
  owner.StartTask([](Tasks* t) -> FrameTask {
    t->Mark("first");
    co_await NextFrame{};
    t->Mark("second");
  }(this));
  EXPECT_EQ(log, (std::vector<std::string>{"first@0"}));
  scene.Frame(kDt);
  EXPECT_EQ(log, (std::vector<std::string>{"first@0", "second@1"}));
}

TEST_F(Tasks, EachWaitResumesOnItsDocumentedFrame) {
  scene.Begin();
  scene.Frame(kDt);  // frame 1 done; tasks start between frames 1 and 2
  owner.StartTask([](Tasks* t) -> FrameTask {
    co_await NextFrame{};
    t->Mark("next");  // frame 2
    co_await EndOfFrame{};
    t->Mark("end");  // still frame 2, after rendering
    co_await EndOfFrame{};
    t->Mark("end-again");  // awaited during the end phase: frame 3's end
    co_await Seconds{0};
    t->Mark("zero-seconds");  // never the same frame: frame 4
    co_await Seconds{0.5f};
    t->Mark("half-second");  // 30 frames of 1/60 later: frame 34
    bool flag = false;
    co_await WaitUntil{[] { return true; }};
    t->Mark("until-true");  // immediate
    (void)flag;
  }(this));
  // With the frame already run this reaches frame 41, past the last expected resume at 34.
  for (int i = 0; i < 40; ++i) scene.Frame(kDt);
  EXPECT_EQ(log, (std::vector<std::string>{"next@2", "end@2", "end-again@3", "zero-seconds@4",
                                           "half-second@34", "until-true@34"}));
}

TEST_F(Tasks, ResumesAfterUpdateAndBeforeLateUpdate) {
  struct Order : Cloneable<Order> {
    std::vector<std::string>* out = nullptr;
    void Update() override { out->push_back("update"); }
    void LateUpdate() override { out->push_back("late"); }
  };
  std::vector<std::string> order;
  // The pointer is set before Begin, so no Update can run while it is still null.
  obj->AddComponent<Order>().out = &order;
  scene.AddHook(FramePhase::Input, [&] { order.push_back("input"); });
  scene.AddHook(FramePhase::Animation, [&] { order.push_back("animation"); });
  scene.AddHook(FramePhase::Render, [&] { order.push_back("render"); });
  scene.Begin();
  owner.StartTask([](std::vector<std::string>* o) -> FrameTask {
    co_await NextFrame{};
    o->push_back("task");
    co_await EndOfFrame{};
    o->push_back("end-of-frame");
  }(&order));
  scene.Frame(kDt);
  EXPECT_EQ(order, (std::vector<std::string>{"input", "update", "task", "animation", "late",
                                             "render", "end-of-frame"}));
}

TEST_F(Tasks, EndsWhenItsObjectIsDestroyed) {
  scene.Begin();
  int steps = 0;
  owner.StartTask([](int* s) -> FrameTask {
    for (;;) {
      ++*s;
      co_await NextFrame{};
    }
  }(&steps));
  scene.Frame(kDt);
  // One step ran inside StartTask and one in the frame.
  EXPECT_EQ(steps, 2);
  scene.Destroy(obj);
  scene.Frame(kDt);  // still steps in this frame; the object goes at its end
  EXPECT_EQ(steps, 3);
  scene.Frame(kDt);
  EXPECT_EQ(steps, 3);
  // The loop has no exit of its own, so an empty task list shows that the task was removed with
  // its object, not merely left waiting.
  EXPECT_EQ(scene.tasks().count(), 0u);
}

TEST_F(Tasks, ChildTaskRunsAtOnceAndParentWaitsForIt) {
  scene.Begin();
  auto child = [](Tasks* t) -> FrameTask {
    t->Mark("child-start");
    co_await NextFrame{};
    t->Mark("child-end");
  };
  // The child lambda is passed by value, so the parent coroutine holds its own copy while it
  // waits.
  owner.StartTask([](Tasks* t, auto child) -> FrameTask {
    co_await child(t);
    t->Mark("parent-after");
  }(this, child));
  for (int i = 0; i < 3; ++i) scene.Frame(kDt);
  // The child ends in frame 1, but the parent goes on in frame 2: waiting for a child that had to
  // wait itself costs one more frame.
  EXPECT_EQ(log, (std::vector<std::string>{"child-start@0", "child-end@1", "parent-after@2"}));
}

TEST_F(Tasks, AnErrorEndsOnlyThatTask) {
  scene.Begin();
  owner.StartTask([]() -> FrameTask {
    co_await NextFrame{};
    throw std::runtime_error("boom");
  }());
  bool other = false;
  // This task starts after the failing one and needs two frames. It must therefore be stepped in
  // the frame of the throw and again in the next one to set the flag.
  owner.StartTask([](bool* o) -> FrameTask {
    co_await NextFrame{};
    co_await NextFrame{};
    *o = true;
  }(&other));
  scene.Frame(kDt);
  scene.Frame(kDt);
  EXPECT_TRUE(other);
}
