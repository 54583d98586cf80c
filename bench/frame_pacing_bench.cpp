// Frames shown per second while a finger drags the brush across the first picture, the whole
// game at 1440 x 2560 (headless, the real window, GL context and scene) in real time: each
// iteration is one frame, from its input to the moment it may be presented. Paced runs go
// through the main loop's pacing (App::RunOnce, a 60 Hz cadence as the offscreen display
// reports no rate); unpaced runs step frames as fast as they can (App::StepFrame), the same
// frames' own cost and the same-run baseline.
//   drag:       the painting screen as it is;
//   busy drag:  each frame padded with CPU work so that, stepped unpaced, it takes 19 ms with
//               its GPU work (the pad is measured at the start), a frame a little longer than
//               the 16.7 ms period, as a slower device's drag frame at this size.
// A pacer that sleeps after a late frame shows a busy frame every other period (about 29 a
// second); one that presents it at once shows one per busy time (about 50). Goal: the busy drag
// paced within 1.1 times its unpaced time, and at least 1.6 times the frames a second of the
// pacer before. GPU work is llvmpipe's here: run with LP_NUM_THREADS=4 and compare builds
// interleaved, --benchmark_repetitions=5 or more. COLORBOOK_BENCH_SMOKE=1 plays a few frames.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/ratio_reporter.h"
#include "platform/core/scene.h"
#include "platform/sdl/app.h"
#include "platform/sdl/sdl_platform.h"
#include "platform/store/settings_store.h"
#include "scene/game_setup.h"

namespace {

namespace fs = std::filesystem;
using engine::PointerAction;
using engine::Vec2;
using Clock = std::chrono::steady_clock;

constexpr int kWidth = 1440, kHeight = 2560;
constexpr double kBusyFrameMs = 19;
constexpr int kCalibrationFrames = 30;

bool Smoke() {
  const char* smoke = std::getenv("COLORBOOK_BENCH_SMOKE");
  return smoke && std::string(smoke) == "1";
}

struct Game {
  fs::path dir;
  std::unique_ptr<engine::SdlPlatform> platform;
  engine::SettingsStore store;
  std::unique_ptr<engine::Scene> scene;
  std::unique_ptr<SceneAssets> assets;
  std::unique_ptr<engine::App> app;
  std::string error;
  bool padFrames = false;
  Clock::duration pad{};

  Game() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string pattern = (fs::temp_directory_path() / "colorbook-pacing-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
      error = "no temporary folder";
      return;
    }
    dir = pattern;
    engine::PlatformConfig config;
    config.width = kWidth;
    config.height = kHeight;
    config.vsync = false;
    config.hidden = true;
    platform = engine::SdlPlatform::Create(config, error);
    if (!platform) return;
    store.Open(dir);
    engine::SettingsStore::SetCurrent(&store);
    // The ad consent answered, as after a first start: no panel covers the screen.
    store.SetInt("PersonalizeAds", 1);
    scene = std::make_unique<engine::Scene>();
    // Real time: no fixed frame time, so that RunOnce paces.
    app = std::make_unique<engine::App>(*platform, *scene, std::nullopt);
    GameStart start{COLORBOOK_BINARY_DIR "/assets", {}, 0};
    ConfigResult c = LoadStartConfig(start);
    if (!c.config) {
      error = c.error;
      app.reset();
      return;
    }
    assets = StartGame(*scene, start, std::move(*c.config));
    // The busy pad: CPU work after the frame's animations, before it renders.
    scene->AddHook(engine::FramePhase::Animation, [this] {
      if (!padFrames) return;
      const auto until = Clock::now() + pad;
      while (Clock::now() < until) {
      }
    });
    // The fade in, the first capture and snap: about 2.5 s of frames.
    const auto until = Clock::now() + std::chrono::milliseconds(2500);
    while (Clock::now() < until) app->StepFrame();
  }
  // Real time of an unpaced drag frame, in milliseconds.
  double UnpacedDragMs(int frames);

  ~Game() {
    app.reset();
    scene.reset();
    assets.reset();
    engine::SettingsStore::SetCurrent(nullptr);
    std::error_code ec;
    if (!dir.empty()) fs::remove_all(dir, ec);
  }
  bool ok() const { return app && error.empty(); }
};

Game& TheGame() {
  static Game* game = new Game();  // closed explicitly at the end of main
  return *game;
}

// Up and down across the cat's body, a new segment every frame (window pixels).
Vec2 BrushAt(int i) {
  const float t = static_cast<float>(i % 120) / 120;
  return {533 + 374 * t, 1200 + 333 * std::sin(6.2832f * t)};
}

double Game::UnpacedDragMs(int frames) {
  app->QueuePointer(PointerAction::Down, BrushAt(0));
  app->StepFrame();
  const auto start = Clock::now();
  for (int i = 1; i <= frames; ++i) {
    app->QueuePointer(PointerAction::Move, BrushAt(i));
    app->StepFrame();
  }
  const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  app->QueuePointer(PointerAction::Up, BrushAt(frames));
  app->StepFrame();
  return ms / frames;
}

void Drag(benchmark::State& state, bool paced, bool busy) {
  Game& g = TheGame();
  if (!g.ok()) return state.SkipWithError(g.error.c_str());
  g.padFrames = busy;
  int i = 0;
  g.app->QueuePointer(PointerAction::Down, BrushAt(i));
  g.app->StepFrame();
  const auto start = Clock::now();
  int64_t frames = 0;
  for (auto _ : state) {
    g.app->QueuePointer(PointerAction::Move, BrushAt(++i));
    if (paced)
      g.app->RunOnce();
    else
      g.app->StepFrame();
    ++frames;
  }
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  g.app->QueuePointer(PointerAction::Up, BrushAt(i));
  g.app->StepFrame();
  g.padFrames = false;
  state.counters["frames_per_s"] = seconds > 0 ? double(frames) / seconds : 0;
}

void Frames(benchmark::internal::Benchmark* b) {
  b->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(Smoke() ? 3 : 120);
}

void BM_Drag_Unpaced(benchmark::State& state) {
  Drag(state, false, false);
}
void BM_Drag_Paced(benchmark::State& state) {
  Drag(state, true, false);
}
void BM_BusyDrag_Unpaced(benchmark::State& state) {
  Drag(state, false, true);
}
void BM_BusyDrag_Paced(benchmark::State& state) {
  Drag(state, true, true);
}
BENCHMARK(BM_Drag_Unpaced)->Apply(Frames);
BENCHMARK(BM_Drag_Paced)->Apply(Frames);
BENCHMARK(BM_BusyDrag_Unpaced)->Apply(Frames);
BENCHMARK(BM_BusyDrag_Paced)->Apply(Frames);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  Game& game = TheGame();  // opened before timing starts
  if (game.ok()) {
    const double pad = kBusyFrameMs - game.UnpacedDragMs(kCalibrationFrames);
    game.pad = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double, std::milli>(pad > 0 ? pad : 0));
    std::printf("busy pad: %.2f ms a frame\n", pad > 0 ? pad : 0);
  }
  bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const std::string suffix = "/iterations:" + std::to_string(Smoke() ? 3 : 120) + "/real_time";
  reporter.PrintRatio("paced / unpaced drag frame", "BM_Drag_Paced" + suffix,
                      "BM_Drag_Unpaced" + suffix);
  reporter.PrintRatio("paced / unpaced busy drag frame", "BM_BusyDrag_Paced" + suffix,
                      "BM_BusyDrag_Unpaced" + suffix);
  delete &TheGame();
  benchmark::Shutdown();
  return 0;
}
