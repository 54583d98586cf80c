// Frames of the whole game in this process (the real platform, scene and assets, headless) at
// 1080 x 1920, on the painting screen opened on the first picture. Each frame is the main
// loop's step (the previous frame presented, events, the scene's frame with its rendering)
// and glFinish, so the GPU's work is counted:
//   idle:       a painting frame without input (the baseline), with the interface's draw
//               calls and the regions it copied from the frame before (ui_draw_calls,
//               ui_regions_copied);
//   bucket tap: the frame of a bucket press on the cat's background, the one the child sees
//               right after the touch; the press's lock, snapshot and fill run between it and
//               the next frame, as the real-time loop runs them in the time it would sleep,
//               and are reported apart (after_frame_ms), as is that next frame, the first to
//               show the paint (next_frame_ms);
//   bucket tap, work inside: the tap's frame with that work counted in it, what the frame
//               would cost if the work ran inside it.
// The goal: the bucket tap's frame at most 1.3 times an idle frame. A smoke run
// (bench/smoke.h) measures a few frames of each.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "bench/ratio_reporter.h"
#include "bench/smoke.h"
#include "platform/core/scene.h"
#include "platform/gfx/graphics.h"
#include "platform/sdl/app.h"
#include "platform/sdl/sdl_platform.h"
#include "platform/store/settings_store.h"
#include "platform/ui/ui_renderer.h"
#include "scene/game_setup.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kWidth = 1080, kHeight = 1920;
const int kIdleFrames = bench::SmokeOr(200, 5);
const int kTaps = bench::SmokeOr(40, 3);
// The cat's background, left of the picture (window pixels, top-left origin).
constexpr engine::Vec2 kTap{120, 600};

double Ms(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

class Game {
public:
  static Game* Get() {
    static std::unique_ptr<Game> game = [] {
      auto g = std::unique_ptr<Game>(new Game);
      return g->ok ? std::move(g) : nullptr;
    }();
    return game.get();
  }

  // One step of the main loop and the GPU's work for it.
  void Step() {
    app->StepFrame();
    engine::Graphics::Finish();
  }
  // The work the last frame deferred, as the real-time loop runs it between frames.
  void BetweenFrames() {
    scene->RunAfterFrameWork();
    engine::Graphics::Finish();
  }

  // In this order: the scene goes before its assets, both before the platform.
  engine::SettingsStore store;
  std::unique_ptr<engine::SdlPlatform> platform;
  std::unique_ptr<SceneAssets> assets;
  std::unique_ptr<engine::Scene> scene;
  std::unique_ptr<engine::App> app;
  bool ok = false;

private:
  Game() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string dir = (fs::temp_directory_path() / "colorbook-frames-XXXXXX").string();
    if (!mkdtemp(dir.data())) return;
    store.Open(dir);
    engine::SettingsStore::SetCurrent(&store);
    // The ad consent answered before: no panel covers the picture.
    store.SetInt("PersonalizeAds", 1);
    GameStart start{COLORBOOK_BINARY_DIR "/assets", {}, 0};
    ConfigResult config = LoadStartConfig(start);
    if (!config.config) return;
    engine::PlatformConfig pc;
    pc.width = kWidth;
    pc.height = kHeight;
    pc.vsync = false;
    pc.hidden = true;
    std::string error;
    platform = engine::SdlPlatform::Create(pc, error);
    if (!platform) return;
    scene = std::make_unique<engine::Scene>();
    app = std::make_unique<engine::App>(*platform, *scene, 1.f / 60);
    assets = StartGame(*scene, start, std::move(*config.config));
    // The picture fades in; the bucket is chosen.
    for (int i = 0; i < 120; ++i) app->StepFrame();
    ok = scene->Find("BucketButton") && scene->Find("Painter");
  }
};

bool ChooseBucket(Game& g) {
  engine::SceneObject* bucket = g.scene->Find("BucketButton");
  if (!bucket) return false;
  const engine::ScriptResult r = [&] {
    engine::ScriptPlayer player(*g.app);
    return player.RunLine("tap-object BucketButton");
  }();
  for (int i = 0; i < 30; ++i) g.Step();
  return r.ok;
}

void BM_Baseline_IdlePaintingFrame(benchmark::State& state) {
  Game* g = Game::Get();
  if (!g) return state.SkipWithError("the game did not start");
  for (int i = 0; i < 10; ++i) g->Step();
  for (auto _ : state) g->Step();
  state.counters["ui_draw_calls"] = engine::UiRenderer::lastDrawCalls();
  state.counters["ui_regions_copied"] = engine::UiRenderer::lastRegionsCopied();
}
BENCHMARK(BM_Baseline_IdlePaintingFrame)->Unit(benchmark::kMillisecond)->Iterations(kIdleFrames);

// A tap: press (the measured frame), the work between frames, release with the next frame.
void BucketTap(benchmark::State& state, bool workInside) {
  Game* g = Game::Get();
  if (!g || !ChooseBucket(*g)) return state.SkipWithError("the game did not start");
  double between = 0, next = 0;
  for (auto _ : state) {
    g->platform->PushMouse(engine::PointerAction::Down, kTap);
    g->Step();
    if (workInside) g->BetweenFrames();
    state.PauseTiming();
    auto t0 = Clock::now();
    if (!workInside) g->BetweenFrames();
    auto t1 = Clock::now();
    g->platform->PushMouse(engine::PointerAction::Up, kTap);
    g->Step();
    auto t2 = Clock::now();
    between += Ms(t1 - t0);
    next += Ms(t2 - t1);
    // The tap's sounds and burst settle before the next tap.
    for (int i = 0; i < 4; ++i) g->Step();
    state.ResumeTiming();
  }
  const double n = static_cast<double>(state.iterations());
  if (!workInside) state.counters["after_frame_ms"] = between / n;
  state.counters["next_frame_ms"] = next / n;
}

void BM_BucketTapFrame(benchmark::State& state) {
  BucketTap(state, false);
}
BENCHMARK(BM_BucketTapFrame)->Unit(benchmark::kMillisecond)->Iterations(kTaps);

void BM_BucketTapFrame_WorkInside(benchmark::State& state) {
  BucketTap(state, true);
}
BENCHMARK(BM_BucketTapFrame_WorkInside)->Unit(benchmark::kMillisecond)->Iterations(kTaps);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatio("bucket tap frame / idle painting frame (goal <= 1.3)",
                      bench::WithIterations("BM_BucketTapFrame", kTaps),
                      bench::WithIterations("BM_Baseline_IdlePaintingFrame", kIdleFrames));
  reporter.PrintRatio("bucket tap frame with its work inside / idle painting frame",
                      bench::WithIterations("BM_BucketTapFrame_WorkInside", kTaps),
                      bench::WithIterations("BM_Baseline_IdlePaintingFrame", kIdleFrames));
  benchmark::Shutdown();
  return 0;
}
