// Frames shown per second by the real-time main loop at 1440 x 2560 (headless, the real window
// and GL context), paced (App::RunOnce: a 60 Hz cadence, as the offscreen display reports no
// rate) against the same frames stepped as fast as they can (App::StepFrame), their own cost
// and the same-run baseline. Each iteration is one frame.
//   busy frame: a bare scene whose frame takes 19 ms of CPU with the clear and the swap (the
//               spin is measured at the start), a frame a little longer than the 16.7 ms
//               period, as a drag frame at this size on a slower device;
//   drag:       the whole game, a finger dragging the brush across the first picture.
// A pacer that sleeps after a late frame shows a 19 ms frame every other period (about 29 a
// second); one that presents it at once shows one per 19 ms (about 52). Goals: paced within
// 1.1 times unpaced, and the busy frame's frames a second at least 1.6 times the pacer's
// before. The drag's GPU work is llvmpipe's here: run with LP_NUM_THREADS=4 and compare builds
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
#include "platform/core/component.h"
#include "platform/core/frame_demand.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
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
int FramesPerRun() {
  return Smoke() ? 3 : 120;
}

// Keeps the CPU busy for `spin` in each frame and asks for the next one.
class Spin : public engine::Cloneable<Spin> {
public:
  Clock::duration spin{};

protected:
  void Update() override {
    const auto until = Clock::now() + spin;
    while (Clock::now() < until) {
    }
    engine::FrameDemand::Request();
  }
};

// One window and a real-time App over a scene; the game's, or a bare one with a Spin.
struct World {
  fs::path dir;
  std::unique_ptr<engine::SdlPlatform> platform;
  engine::SettingsStore store;
  std::unique_ptr<engine::Scene> scene;
  std::unique_ptr<SceneAssets> assets;
  std::unique_ptr<engine::App> app;
  Spin* spin = nullptr;
  std::string error;

  explicit World(bool game) {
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
    if (!game) {
      spin = &scene->CreateObject("Spin")->AddComponent<Spin>();
      Calibrate();
      return;
    }
    GameStart start{COLORBOOK_BINARY_DIR "/assets", {}, 0};
    ConfigResult c = LoadStartConfig(start);
    if (!c.config) {
      error = c.error;
      app.reset();
      return;
    }
    assets = StartGame(*scene, start, std::move(*c.config));
    // The fade in, the first capture and snap: about 2.5 s of frames.
    const auto until = Clock::now() + std::chrono::milliseconds(2500);
    while (Clock::now() < until) app->StepFrame();
  }
  ~World() {
    app.reset();
    scene.reset();
    assets.reset();
    engine::SettingsStore::SetCurrent(nullptr);
    std::error_code ec;
    if (!dir.empty()) fs::remove_all(dir, ec);
  }
  bool ok() const { return app && error.empty(); }

  // The spin that makes an unpaced frame of the bare scene take kBusyFrameMs.
  void Calibrate() {
    for (int i = 0; i < 5; ++i) app->StepFrame();
    const auto start = Clock::now();
    for (int i = 0; i < kCalibrationFrames; ++i) app->StepFrame();
    const double frameMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count() /
                           kCalibrationFrames;
    const double spinMs = frameMs < kBusyFrameMs ? kBusyFrameMs - frameMs : 0;
    spin->spin = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double, std::milli>(spinMs));
    std::printf("bare frame %.2f ms, spin %.2f ms\n", frameMs, spinMs);
  }
};

// One world at a time: a benchmark of the other kind closes it first; main closes the last.
std::unique_ptr<World> g_world;
bool g_worldIsGame = false;

World& TheWorld(bool game) {
  if (!g_world || g_worldIsGame != game) {
    g_world.reset();
    g_world = std::make_unique<World>(game);
    g_worldIsGame = game;
  }
  return *g_world;
}

// Up and down across the cat's body, a new segment every frame (window pixels).
Vec2 BrushAt(int i) {
  const float t = static_cast<float>(i % 120) / 120;
  return {533 + 374 * t, 1200 + 333 * std::sin(6.2832f * t)};
}

void Run(benchmark::State& state, bool game, bool paced) {
  World& w = TheWorld(game);
  if (!w.ok()) return state.SkipWithError(w.error.c_str());
  int i = 0;
  if (game) {
    w.app->QueuePointer(PointerAction::Down, BrushAt(i));
    w.app->StepFrame();
  }
  const auto start = Clock::now();
  int64_t frames = 0;
  for (auto _ : state) {
    if (game) w.app->QueuePointer(PointerAction::Move, BrushAt(++i));
    if (paced)
      w.app->RunOnce();
    else
      w.app->StepFrame();
    ++frames;
  }
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  if (game) {
    w.app->QueuePointer(PointerAction::Up, BrushAt(i));
    w.app->StepFrame();
  }
  state.counters["frames_per_s"] = seconds > 0 ? double(frames) / seconds : 0;
}

void Frames(benchmark::internal::Benchmark* b) {
  b->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(FramesPerRun());
}

void BM_BusyFrame_Unpaced(benchmark::State& state) {
  Run(state, false, false);
}
void BM_BusyFrame_Paced(benchmark::State& state) {
  Run(state, false, true);
}
void BM_Drag_Unpaced(benchmark::State& state) {
  Run(state, true, false);
}
void BM_Drag_Paced(benchmark::State& state) {
  Run(state, true, true);
}
BENCHMARK(BM_BusyFrame_Unpaced)->Apply(Frames);
BENCHMARK(BM_BusyFrame_Paced)->Apply(Frames);
BENCHMARK(BM_Drag_Unpaced)->Apply(Frames);
BENCHMARK(BM_Drag_Paced)->Apply(Frames);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const std::string suffix = "/iterations:" + std::to_string(FramesPerRun()) + "/real_time";
  reporter.PrintRatio("paced / unpaced busy frame", "BM_BusyFrame_Paced" + suffix,
                      "BM_BusyFrame_Unpaced" + suffix);
  reporter.PrintRatio("paced / unpaced drag frame", "BM_Drag_Paced" + suffix,
                      "BM_Drag_Unpaced" + suffix);
  g_world.reset();
  benchmark::Shutdown();
  return 0;
}
