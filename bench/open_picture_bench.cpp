// Opening a picture in the whole game at 1080 x 1920: the time from a tap on a gallery tile to
// the first frame at whose end the canvas is ready to paint (the line art captured and in the
// fills, the picture on the canvas quad), with a fixed frame time so that every run steps the
// same frames. Its baseline is the same number of frames of the gallery standing still, so
// the ratio is what opening costs over merely drawing those frames.
//
// Reported per picture: the built-in cat (tile 0) and the time of the slowest frame on the way.
// A smoke run (bench/smoke.h) opens it once.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>

#include "bench/ratio_reporter.h"
#include "bench/smoke.h"
#include "painter/painter.h"
#include "platform/core/scene.h"
#include "platform/gfx/material.h"
#include "platform/gfx/renderer.h"
#include "platform/services/device.h"
#include "platform/store/settings_store.h"
#include "scene/game_setup.h"
#include "tests/harness/harness.h"

namespace {

using Clock = std::chrono::steady_clock;

const int kOpenings = bench::SmokeOr(5, 1);

struct Game {
  std::unique_ptr<SceneAssets> assets;
  std::unique_ptr<harness::Harness> h;
  int framesToOpen = 0;

  Game() {
    const GameStart start{COLORBOOK_BINARY_DIR "/assets", {}, {}};
    ConfigResult config = LoadStartConfig(start);
    if (!config.config) return;
    harness::HarnessOptions options;
    options.windowWidth = 1080;
    options.windowHeight = 1920;
    // Consent answered and no network: no panel or advertisement stands in the way.
    engine::Device::SetNetworkReachable(false);
    h = std::make_unique<harness::Harness>(
        [&](engine::Scene& s) {
          engine::SettingsStore::Current().SetInt("PersonalizeAds", 1);
          assets = StartGame(s, start, std::move(*config.config));
        },
        options);
    h->Run("wait 1.5\ntap-object DrawButton\nwait 2.5");
  }
  ~Game() {
    h.reset();
    assets.reset();
  }

  bool CanvasReady() const {
    engine::SceneObject* quad = h->Find("Painter");
    if (!quad) return false;
    auto* painter = quad->GetComponent<Painter>();
    return painter && painter->OriginalTexture;
  }
};

Game& TheGame() {
  static Game game;
  return game;
}

void BM_OpenPicture_TapToPaintable(benchmark::State& state) {
  Game& g = TheGame();
  if (!g.h) return state.SkipWithError("the game did not start");
  for (auto _ : state) {
    double slowest = 0;
    int frames = 0;
    const auto start = Clock::now();
    g.h->Run("tap-object Image 0");
    frames = 2;
    while (!g.CanvasReady() && frames < 600) {
      const auto a = Clock::now();
      g.h->Step(1);
      slowest = std::max(slowest, std::chrono::duration<double>(Clock::now() - a).count());
      ++frames;
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    state.SetIterationTime(seconds);
    state.counters["frames"] = frames;
    state.counters["slowest_frame_ms"] = slowest * 1e3;
    g.framesToOpen = frames;
    if (frames >= 600) return state.SkipWithError("the canvas never became ready");
    g.h->Run("tap-object BackButton\nwait 2.5");
  }
}
BENCHMARK(BM_OpenPicture_TapToPaintable)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kOpenings);

void BM_Baseline_GalleryFrames(benchmark::State& state) {
  Game& g = TheGame();
  if (!g.h) return state.SkipWithError("the game did not start");
  const int frames = std::max(g.framesToOpen, 1);
  for (auto _ : state) {
    const auto start = Clock::now();
    g.h->Step(frames);
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
  }
  state.counters["frames"] = frames;
}
BENCHMARK(BM_Baseline_GalleryFrames)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kOpenings);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatio(
      "open/gallery frames",
      bench::WithIterations("BM_OpenPicture_TapToPaintable", kOpenings) + "/manual_time",
      bench::WithIterations("BM_Baseline_GalleryFrames", kOpenings) + "/manual_time");
  TheGame().h.reset();  // the scene goes before the window
  TheGame().assets.reset();
  benchmark::Shutdown();
  return 0;
}
