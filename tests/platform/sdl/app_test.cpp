// The main loop's handling of the application's life: pause, resume, quit, persistence.
#include "platform/sdl/app.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/frame_demand.h"
#include "platform/core/input.h"
#include "platform/core/scene.h"
#include "platform/core/screen.h"
#include "platform/core/time.h"
#include "platform/sdl/sdl_platform.h"
#include "tests/harness/harness.h"

namespace engine {
namespace {

using harness::Harness;

class PauseProbe : public Cloneable<PauseProbe> {
public:
  std::vector<bool> calls;
  int quits = 0;

protected:
  void OnApplicationPause(bool paused) override { calls.push_back(paused); }
  void OnApplicationQuit() override { ++quits; }
};

SDL_Event WindowEvent(Harness& h, SDL_WindowEventID id) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = id;
  e.window.windowID = h.platform().windowId();
  return e;
}

SDL_Event AppEvent(SDL_EventType type) {
  SDL_Event e{};
  e.type = type;
  return e;
}

TEST(App, PauseAndResumeReachComponentsOncePerChange) {
  PauseProbe* probe = nullptr;
  Harness h([&](Scene& s) { probe = &s.CreateObject("Probe")->AddComponent<PauseProbe>(); });
  int persisted = 0;
  h.app().SetPersist([&] { ++persisted; });
  h.Step();

  struct Case {
    SDL_Event event;
    std::vector<bool> calls;  // every call so far
  };
  const Case cases[] = {
      {WindowEvent(h, SDL_WINDOWEVENT_MINIMIZED), {true}},
      {WindowEvent(h, SDL_WINDOWEVENT_HIDDEN), {true}},  // already paused
      {WindowEvent(h, SDL_WINDOWEVENT_RESTORED), {true, false}},
      {WindowEvent(h, SDL_WINDOWEVENT_SHOWN), {true, false}},
      {AppEvent(SDL_APP_WILLENTERBACKGROUND), {true, false, true}},
      {AppEvent(SDL_APP_DIDENTERFOREGROUND), {true, false, true, false}},
  };
  for (const Case& c : cases) {
    h.platform().PushEvent(c.event);
    h.Step();
    EXPECT_EQ(probe->calls, c.calls) << "after event " << c.event.type;
  }
  // Settings are saved each time the application goes away.
  EXPECT_EQ(persisted, 2);
}

TEST(App, PausingReleasesAHeldPointer) {
  Harness h;
  h.Press(100, 100);
  h.platform().PushEvent(AppEvent(SDL_APP_WILLENTERBACKGROUND));
  h.Step();
  EXPECT_TRUE(Input::releasedThisFrame());
  EXPECT_FALSE(Input::held());
}

TEST(App, QuitEndsTheLoopTellsTheSceneAndPersists) {
  PauseProbe* probe = nullptr;
  Harness h([&](Scene& s) { probe = &s.CreateObject("Probe")->AddComponent<PauseProbe>(); });
  int persisted = 0;
  // The scene hears of the quit before the settings are saved.
  h.app().SetPersist([&] { persisted += probe->quits == 1; });
  h.platform().PushEvent(AppEvent(SDL_QUIT));
  EXPECT_EQ(h.app().Run(nullptr, false, {}), 0);
  EXPECT_EQ(probe->quits, 1);
  EXPECT_EQ(persisted, 1);
  EXPECT_EQ(Time::frameCount, 1);  // the frame that saw the quit
}

TEST(App, ScreenFollowsTheWindowAndTheDpiGiven) {
  Harness h({}, {.windowWidth = 300, .windowHeight = 500, .dpi = 326});
  EXPECT_EQ(Screen::width, 300);
  EXPECT_EQ(Screen::height, 500);
  EXPECT_FLOAT_EQ(Screen::dpi, 326);
}

TEST(App, FixedFrameTime) {
  Harness h({}, {.fixedDt = 0.05f});
  h.Step(4);
  EXPECT_FLOAT_EQ(Time::unscaledDeltaTime, 0.05f);
  EXPECT_NEAR(Time::unscaledTime, 0.2, 1e-6);
}

// Asks for the next frame while it has frames left to animate.
class Animating : public Cloneable<Animating> {
public:
  int framesLeft = 0;

protected:
  void Update() override {
    if (framesLeft > 0 && --framesLeft >= 0) FrameDemand::Request();
  }
};

// A real-time loop (no fixed frame time) over the harness's window.
TEST(App, IdlesWhenNothingAnimatesAndWakesForEventsAndAnimation) {
  Harness h;
  Scene scene;
  auto& probe = scene.CreateObject("Probe")->AddComponent<Animating>();
  App app(h.platform(), scene, std::nullopt);
  FrameDemand::Take();
  const int64_t start = scene.frameCount();
  for (int i = 0; i < 3; ++i) app.RunOnce();
  EXPECT_TRUE(app.idle());
  EXPECT_EQ(scene.frameCount() - start, 2) << "two quiet frames, then nothing new";

  // Waiting idle draws nothing; an event brings the frames back.
  app.RunOnce();
  EXPECT_EQ(scene.frameCount() - start, 2);
  h.platform().PushMouse(PointerAction::Move, {10, 10});
  app.RunOnce();
  EXPECT_EQ(scene.frameCount() - start, 3);
  EXPECT_FALSE(app.idle());

  // Something that animates keeps every frame coming until it stops.
  probe.framesLeft = 5;
  for (int i = 0; i < 8; ++i) app.RunOnce();
  EXPECT_EQ(scene.frameCount() - start, 3 + 5 + 2);
  EXPECT_TRUE(app.idle());
}

// On its first frame defers work that notes what the screen had received by then and asks for
// the next frame at once.
class DefersWork : public Cloneable<DefersWork> {
public:
  SdlPlatform* platform = nullptr;
  int64_t presentedWhenRun = -1, framesWhenRun = -1;

protected:
  void Update() override {
    if (deferred_) return;
    deferred_ = true;
    scene().AfterFrame(&object(), [this] {
      presentedWhenRun = platform->presentedFrames();
      framesWhenRun = scene().frameCount();
      FrameDemand::RequestNow();
    });
  }

private:
  bool deferred_ = false;
};

// In real time a frame that deferred work is presented before the work runs; the frame the
// work asked for at once is presented as soon as it is drawn; later frames are presented
// lazily again, at the start of the next.
TEST(App, DeferredWorkRunsOnceItsFrameIsShownAndItsFrameComesAtOnce) {
  Harness h;
  Scene scene;
  auto& probe = scene.CreateObject("Probe")->AddComponent<DefersWork>();
  probe.platform = &h.platform();
  App app(h.platform(), scene, std::nullopt);
  FrameDemand::Take();
  FrameDemand::TakeNow();
  const int64_t frames = scene.frameCount(), presented = h.platform().presentedFrames();
  auto drawn = [&] { return scene.frameCount() - frames; };
  auto shown = [&] { return h.platform().presentedFrames() - presented; };
  app.RunOnce();
  EXPECT_EQ(probe.framesWhenRun - frames, 1);
  EXPECT_EQ(probe.presentedWhenRun - presented, 1) << "the frame was shown before its work";
  app.RunOnce();
  EXPECT_EQ(drawn(), 2);
  EXPECT_EQ(shown(), 2) << "the frame asked for at once is shown when drawn";
  h.platform().PushMouse(PointerAction::Move, {10, 10});
  app.RunOnce();
  EXPECT_EQ(drawn(), 3);
  EXPECT_EQ(shown(), 2) << "an ordinary frame waits for the next";
}

TEST(App, FixedFrameTimeNeverIdles) {
  Harness h;
  Scene scene;
  App app(h.platform(), scene, 1.f / 60);
  for (int i = 0; i < 5; ++i) app.RunOnce();
  EXPECT_FALSE(app.idle());
  EXPECT_EQ(scene.frameCount(), 5);
}

}  // namespace
}  // namespace engine
