// The fade overlay's timings at a steady 60 frames per second.
#include <gtest/gtest.h>

#include "app/set_disable_panel.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/ui/canvas_group.h"

namespace {
// Plays fades frame by frame and counts how many frames pass before input is released or a
// callback runs. With a Speed of 0.5 seconds, one frame changes the opacity by (1/60) / 0.5 =
// 1/30, which gives the expected counts. A fade takes its first step inside the call that starts
// it, and the scene's frames carry it on from there.
constexpr float kDt = 1.f / 60;

struct Fade : ::testing::Test {
  engine::Scene scene;
  engine::SceneObject* overlay = scene.CreateObject("DisablePanel");
  engine::CanvasGroup& group = overlay->AddComponent<engine::CanvasGroup>();
  SetDisablePanel& panel = overlay->AddComponent<SetDisablePanel>();

  void SetUp() override {
    engine::Time::Reset();
    panel.Speed = 0.5f;
    scene.Frame(kDt);  // frame 1: everything started
  }
  // Frames until pred holds, at most 200.
  int FramesUntil(const std::function<bool()>& pred) {
    int n = 0;
    // The cap turns a fade that does not finish into a wrong count instead of an endless loop.
    while (!pred() && n < 200) {
      scene.Frame(kDt);
      ++n;
    }
    return n;
  }
};
}  // namespace

TEST_F(Fade, FadeInFromOpaqueReleasesInputWhenTransparent) {
  group.SetAlpha(0);  // even a clear overlay flashes to opaque first
  group.blocksRaycasts = true;
  panel.FadeIN();
  EXPECT_NEAR(group.alpha(), 1 - 1.f / 30, 1e-5) << "the first step runs inside the call";
  EXPECT_TRUE(group.blocksRaycasts);
  const int frames = FramesUntil([&] { return !group.blocksRaycasts; });
  // 30 decrements reach 0; the 31st check finds it there and releases input.
  EXPECT_EQ(frames, 30);
  EXPECT_EQ(group.alpha(), 0);
}

TEST_F(Fade, FadeOutBlocksAtOnceAndCallsBackWhenOpaque) {
  group.SetAlpha(0);
  group.blocksRaycasts = false;
  int called = 0;
  panel.FadeOut([&] { ++called; });
  EXPECT_TRUE(group.blocksRaycasts) << "input is blocked from the call";
  const int full = FramesUntil([&] { return called > 0; });
  EXPECT_EQ(full, 30);

  group.SetAlpha(0.5f);
  called = 0;
  panel.FadeOut([&] { ++called; });
  const int half = FramesUntil([&] { return called > 0; });
  // Half the opacity is 15 steps of 1/30.
  EXPECT_EQ(half, 15) << "from half opacity, half the frames";

  called = 0;
  panel.FadeOut([&] { ++called; });
  EXPECT_EQ(called, 1) << "already opaque: the callback runs in the call";
}

TEST_F(Fade, ChainedFadeOutThenInLeavesInputReleased) {
  group.SetAlpha(0);
  panel.FadeOut([&] { panel.FadeIN(); });
  // FadeOut has already blocked input, so this wait spans both fades and ends when the second one
  // releases it.
  FramesUntil([&] { return !group.blocksRaycasts; });
  // Extra frames give a leftover fade-out task the chance to block input again; the task count
  // then confirms that none remains.
  for (int i = 0; i < 5; ++i) scene.Frame(kDt);
  EXPECT_FALSE(group.blocksRaycasts);
  EXPECT_EQ(group.alpha(), 0);
  EXPECT_EQ(scene.tasks().count(), 0u);
}
