// A frame of the painting screen while the child drags the palette strip, against an idle frame
// of the same screen measured in the same run, the whole game at 1080 x 1920 (headless, the
// real window, GL context and scene, opened on the first picture). The goal is a dragging frame
// at most 1.2 times an idle one.
//   idle:      no input; the screen draws its canvas, toolbars and strip;
//   dragging:  the finger held on the strip and moved one swatch's width a frame, so that the
//              strip recycles a swatch every frame (counted); the frames that press and lift
//              the finger between swipes are not timed.
// Both are mostly the GPU's time (llvmpipe's threads here), so on a busy machine compare them
// interleaved: --benchmark_repetitions=9 --benchmark_enable_random_interleaving=true.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/ratio_reporter.h"
#include "palette/infinite_scroll.h"
#include "palette/scroll_content.h"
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

constexpr int kWidth = 1080, kHeight = 1920;

struct Game {
  fs::path dir;
  std::unique_ptr<engine::SdlPlatform> platform;
  engine::SettingsStore store;
  std::unique_ptr<engine::Scene> scene;
  std::unique_ptr<SceneAssets> assets;
  std::unique_ptr<engine::App> app;
  std::string error;

  Game() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string pattern = (fs::temp_directory_path() / "colorbook-palette-XXXXXX").string();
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
    app = std::make_unique<engine::App>(*platform, *scene, 1.f / 60);
    GameStart start{COLORBOOK_BINARY_DIR "/assets", {}, 0};
    ConfigResult c = LoadStartConfig(start);
    if (!c.config) {
      error = c.error;
      app.reset();
      return;
    }
    assets = StartGame(*scene, start, std::move(*c.config));
    for (int i = 0; i < 150; ++i) app->StepFrame();  // the fade, the capture, the first snap
    if (!InfiniteScroll::instance) error = "the painting screen has no palette";
  }
  ~Game() {
    app.reset();
    scene.reset();
    assets.reset();
    engine::SettingsStore::SetCurrent(nullptr);
    std::error_code ec;
    if (!dir.empty()) fs::remove_all(dir, ec);
  }
  bool ok() const { return app && error.empty(); }
  Vec2 StripCentre() const {
    const engine::Vec3 p = InfiniteScroll::instance->object().position();
    return app->ScreenToWindow({p.x, p.y});
  }
};

Game& TheGame() {
  static Game* game = new Game();  // closed explicitly at the end of main
  return *game;
}

void BM_PaintingScreen_Idle(benchmark::State& state) {
  Game& g = TheGame();
  if (!g.ok()) return state.SkipWithError(g.error.c_str());
  for (auto _ : state) g.app->StepFrame();
}
BENCHMARK(BM_PaintingScreen_Idle)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PaintingScreen_DraggingStrip(benchmark::State& state) {
  Game& g = TheGame();
  if (!g.ok()) return state.SkipWithError(g.error.c_str());
  InfiniteScroll& palette = *InfiniteScroll::instance;
  const float pitch =
      (palette.scrollcontent->childWidth + palette.scrollcontent->itemSpacing) * palette.OffsetY;
  const Vec2 centre = g.StripCentre();
  const float from = centre.x - 2.5f * pitch;
  constexpr int kMoves = 5;
  int move = kMoves, frames = 0;
  long recycled = 0;
  const engine::SceneObject* first = nullptr;
  for (auto _ : state) {
    if (move == kMoves) {
      // Lift the finger and put it back at the start of the next swipe, untimed.
      state.PauseTiming();
      g.app->QueuePointer(PointerAction::Up, {from + pitch * kMoves, centre.y});
      g.app->StepFrame();
      g.app->QueuePointer(PointerAction::Down, {from, centre.y});
      g.app->StepFrame();
      move = 0;
      first = palette.scrollcontent->object().child(0);
      state.ResumeTiming();
    }
    ++move;
    g.app->QueuePointer(PointerAction::Move, {from + pitch * move, centre.y});
    g.app->StepFrame();
    ++frames;
    const engine::SceneObject* now = palette.scrollcontent->object().child(0);
    recycled += now != first;
    first = now;
  }
  g.app->QueuePointer(PointerAction::Up, {from + pitch * move, centre.y});
  g.app->StepFrame();
  state.counters["recycles_per_frame"] = frames ? double(recycled) / frames : 0;
}
BENCHMARK(BM_PaintingScreen_DraggingStrip)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  TheGame();  // opened before timing starts
  bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatio("dragging the strip / idle painting-screen frame",
                      "BM_PaintingScreen_DraggingStrip/real_time",
                      "BM_PaintingScreen_Idle/real_time");
  delete &TheGame();
  benchmark::Shutdown();
  return 0;
}
